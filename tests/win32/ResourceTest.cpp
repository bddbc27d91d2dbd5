// The Windows program's resources, read back from the built .exe.
#include <gtest/gtest.h>

#include <algorithm>

#include "PeResources.h"

namespace {

using pe::read16;
using pe::read32;

// Numeric resource type codes; single resources are looked up only in US English.
constexpr std::uint32_t iconType = 3;
constexpr std::uint32_t iconGroupType = 14;
constexpr std::uint32_t versionType = 16;
constexpr std::uint32_t usEnglish = 0x409;

// Its stem and file name are also the expected InternalName and OriginalFilename values.
const std::filesystem::path program = WINDOWS_PROGRAM;

class ProgramResources : public ::testing::Test {
protected:
    // Reads the file once for the whole suite; no test changes the map afterwards, so the pointers
    // ofType hands out stay valid.
    static void SetUpTestSuite() { resources = pe::readResources(program); }

    // The resources of one type, by ID.
    static std::map<std::uint32_t, const pe::Bytes*> ofType(std::uint32_t type) {
        std::map<std::uint32_t, const pe::Bytes*> found;
        // Keys sort by type, then ID, then language, so when one ID exists in several languages
        // the highest language is the one kept.
        for (const auto& [key, data] : resources)
            if (key.type == type) found[key.id] = &data;
        return found;
    }
    // Unlike ofType, finds only the US English copy, and throws instead of asserting so that it
    // can sit inside expressions; gtest reports the exception as a failure.
    static const pe::Bytes& the(std::uint32_t type, std::uint32_t id) {
        const auto it = resources.find({type, id, usEnglish});
        if (it == resources.end()) throw std::runtime_error("resource missing");
        return it->second;
    }

    static inline std::map<pe::ResourceKey, pe::Bytes> resources;
};

// Keeps the low byte of each UTF-16 unit, which reads correctly only for ASCII text.
std::string ascii(const std::u16string& text) { return {text.begin(), text.end()}; }

TEST_F(ProgramResources, OneVersionResourceWithFixedPartForVersionOneOfAWindowsApplication) {
    // Exactly one version resource of any ID or language must exist before the US English copy
    // with ID 1 is parsed.
    ASSERT_EQ(ofType(versionType).size(), 1u);
    const pe::VersionNode root = pe::parseVersion(the(versionType, 1));
    EXPECT_EQ(ascii(root.key), "VS_VERSION_INFO");
    // The fixed part is thirteen 32-bit words; the words at offsets 4, 24, 44 and 48 are not
    // compared.
    ASSERT_EQ(root.value.size(), 52u);
    const pe::Bytes& fixed = root.value;
    struct Field {
        const char* name;
        std::size_t offset;
        std::uint32_t expected;
    };
    // A version word holds two 16-bit parts, the first in the upper half: 0x00010000 reads as 1
    // and 0.
    const Field fields[] = {
        {"signature", 0, 0xFEEF04BD},
        {"file version, high", 8, 0x00010000},  // 1.0
        {"file version, low", 12, 0x00000000},  // .0.0
        {"product version, high", 16, 0x00010000},
        {"product version, low", 20, 0x00000000},
        {"flags", 28, 0},
        {"operating system", 32, 0x00000004},  // 32-bit Windows
        {"file type", 36, 1},                  // application
        {"file subtype", 40, 0},
    };
    for (const Field& field : fields)
        EXPECT_EQ(read32(fixed, field.offset), field.expected) << field.name;
}

TEST_F(ProgramResources, OneStringTableForUsEnglishUnicodeWithTheKeysInOrder) {
    const pe::VersionNode root = pe::parseVersion(the(versionType, 1));
    // The string table sits one level below StringFileInfo, and exactly one table is allowed.
    const pe::VersionNode& strings = root.child(u"StringFileInfo");
    ASSERT_EQ(strings.children.size(), 1u);
    const pe::VersionNode& table = strings.children[0];
    EXPECT_EQ(ascii(table.key), "040904B0");
    const std::string name = program.stem().string();
    // The loop compares key i with entry i, so the keys must appear in this order.
    const std::pair<std::string, std::string> expected[] = {
        {"CompanyName", "Quorvel"}, {"ProductName", "Quorvel H-8 Viewer"},
        {"FileVersion", "1.00"},    {"ProductVersion", "1.00"},
        {"InternalName", name},     {"OriginalFilename", program.filename().string()},
    };
    ASSERT_EQ(table.children.size(), std::size(expected));
    for (std::size_t i = 0; i < table.children.size(); ++i) {
        EXPECT_EQ(ascii(table.children[i].key), expected[i].first) << "key " << i;
        EXPECT_EQ(table.children[i].type, 1) << expected[i].first << " is text";
        EXPECT_EQ(ascii(table.children[i].text()), expected[i].second) << expected[i].first;
    }
}

TEST_F(ProgramResources, TheProgramFileCarriesTheNameItsVersionResourceGives) {
    // The string-table test only checks that OriginalFilename matches whatever the file is called;
    // this pins the name itself.
    EXPECT_EQ(program.filename().string(), "h8viewer.exe");
}

TEST_F(ProgramResources, TranslationListNamesUsEnglishInTheUnicodeCodePage) {
    const pe::VersionNode root = pe::parseVersion(the(versionType, 1));
    const pe::VersionNode& translations = root.child(u"VarFileInfo");
    ASSERT_EQ(translations.children.size(), 1u);
    const pe::VersionNode& list = translations.child(u"Translation");
    // Language first, then code page.
    ASSERT_EQ(list.value.size(), 4u) << "one language and code page pair";
    EXPECT_EQ(read16(list.value, 0), 0x409);
    EXPECT_EQ(read16(list.value, 2), 1200);
}

struct IconEntry {
    int size;
    int colours;
    int bitsPerPixel;
    std::uint16_t id;
};
const IconEntry expectedIcons[] = {{32, 2, 1, 30001}, {32, 16, 4, 30002}, {16, 16, 4, 30003}};

TEST_F(ProgramResources, OneIconGroupWithIdOneListingThreeImagesInOrder) {
    const auto groups = ofType(iconGroupType);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups.begin()->first, 1u);
    const pe::Bytes& group = *groups.begin()->second;
    // A group is a 6-byte header ending in the count, then one 14-byte entry per image, so three
    // images give 6 + 42 = 48 bytes.
    EXPECT_EQ(read16(group, 0), 0);  // reserved
    EXPECT_EQ(read16(group, 2), 1);  // icons
    ASSERT_EQ(read16(group, 4), std::size(expectedIcons));
    ASSERT_EQ(group.size(), 6 + 14 * std::size(expectedIcons));
    for (std::size_t i = 0; i < std::size(expectedIcons); ++i) {
        const IconEntry& want = expectedIcons[i];
        // The third image's entry starts at 34; within an entry byte 3 and the word at 10 go
        // unchecked.
        const std::size_t at = 6 + 14 * i;
        SCOPED_TRACE("image " + std::to_string(want.id));
        EXPECT_EQ(group[at], want.size);
        EXPECT_EQ(group[at + 1], want.size);
        EXPECT_EQ(group[at + 2], want.colours);
        EXPECT_EQ(read16(group, at + 4), 1);  // planes
        EXPECT_EQ(read16(group, at + 6), want.bitsPerPixel);
        EXPECT_EQ(read16(group, at + 12), want.id);
        // A wrong ID or a cut-short image makes this byte count differ from the image's length.
        EXPECT_EQ(read32(group, at + 8), the(iconType, want.id).size()) << "size the group gives";
    }
}

// The images themselves: exactly the three, each a bitmap of its size and depth with its mask.
TEST_F(ProgramResources, IconImagesAreBitmapsOfTheirSizeAndDepthWithMasks) {
    const auto images = ofType(iconType);
    ASSERT_EQ(images.size(), std::size(expectedIcons));
    for (const IconEntry& want : expectedIcons) {
        SCOPED_TRACE("image " + std::to_string(want.id));
        ASSERT_TRUE(images.contains(want.id));
        const pe::Bytes& image = the(iconType, want.id);
        // Each image is a 40-byte bitmap header, a palette of 4 bytes per colour, the colour rows
        // and then a 1-bit mask.
        EXPECT_EQ(read32(image, 0), 40u);  // header size
        EXPECT_EQ(read32(image, 4), static_cast<std::uint32_t>(want.size));
        EXPECT_EQ(read32(image, 8), static_cast<std::uint32_t>(2 * want.size))
            << "colour rows and mask rows";
        EXPECT_EQ(read16(image, 14), want.bitsPerPixel);
        EXPECT_EQ(read32(image, 16), 0u) << "uncompressed";
        // Rows are padded to whole 32-bit words: a 32-pixel 1-bit image has its mask at 40 + 8 +
        // 128 = 176 and 304 bytes in all; a 16-pixel 4-bit one has 8-byte colour rows, 4-byte mask
        // rows, its mask at 40 + 64 + 128 = 232 and 296 bytes.
        const std::size_t colourRow = (want.size * want.bitsPerPixel + 31) / 32 * 4;
        const std::size_t maskRow = (want.size + 31) / 32 * 4;
        const std::size_t palette = 4u * want.colours;
        const std::size_t maskStart = 40 + palette + colourRow * want.size;
        ASSERT_EQ(image.size(), maskStart + maskRow * want.size);
        // The mask leaves part of the square clear and covers the rest: the artwork is no full
        // square.
        const auto maskBits = std::count_if(image.begin() + static_cast<std::ptrdiff_t>(maskStart),
                                            image.end(), [](std::uint8_t b) { return b != 0; });
        // Both counts run over whole mask bytes, row padding included; a set mask bit marks a
        // transparent pixel, a clear bit an opaque one.
        EXPECT_GT(maskBits, 0) << "some pixels transparent";
        const auto opaque = std::count_if(image.begin() + static_cast<std::ptrdiff_t>(maskStart),
                                          image.end(), [](std::uint8_t b) { return b != 0xFF; });
        EXPECT_GT(opaque, 0) << "some pixels opaque";
    }
}

}  // namespace
