/*
 * Reads resources out of a PE32+ file on disk. readImage loads the whole file, checks the PE
 * signature and the optional-header magic, and records the section table and the resource
 * directory's RVA. readResources walks the three-level resource tree of type, ID and language,
 * skips named entries, and copies each leaf's data into a map keyed by the three numbers.
 * parseVersion decodes a version resource as a tree of length-prefixed nodes with UTF-16 keys,
 * which child and text then read. Fixed-width reads go through read16 and read32, so a read past
 * the end of the bytes throws runtime_error.
 */
#include "PeResources.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pe {

// Little-endian: the bytes 0x34, 0x12 give 0x1234.
std::uint16_t read16(const Bytes& bytes, std::size_t offset) {
    if (offset + 2 > bytes.size()) throw std::runtime_error("read beyond the end of the data");
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// Built from two bounds-checked halves, with the low half first.
std::uint32_t read32(const Bytes& bytes, std::size_t offset) {
    return read16(bytes, offset) | static_cast<std::uint32_t>(read16(bytes, offset + 2)) << 16;
}

namespace {

// Both masks are the top bit. In an entry's offset word it marks a subdirectory, and in its ID
// word it marks a name rather than a number.
constexpr std::uint32_t subdirectoryBit = 0x80000000u;
constexpr std::uint32_t namedBit = 0x80000000u;

struct Section {
    std::uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

struct Image {
    Bytes file;
    std::vector<Section> sections;
    std::uint32_t resourceRva = 0;

    // Maps an RVA to a file offset through the section that contains it. The larger of the virtual
    // and raw sizes bounds the range; for example, a section at 0x2000 with raw data at 0x600 maps
    // 0x2010 to 0x610.
    std::size_t offsetOf(std::uint32_t rva) const {
        for (const Section& s : sections)
            if (rva >= s.virtualAddress &&
                rva < s.virtualAddress + std::max(s.virtualSize, s.rawSize))
                return s.rawOffset + (rva - s.virtualAddress);
        throw std::runtime_error("address outside every section");
    }
};

Image readImage(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    Image image{Bytes(std::istreambuf_iterator<char>(in), {}), {}};
    const Bytes& f = image.file;
    // The word at 0x3C gives the file offset of the PE signature. The COFF fields follow: the
    // section count at +6 and the optional-header size at +20. The optional header starts 24 bytes
    // in.
    const std::uint32_t peHeader = read32(f, 0x3C);
    if (read32(f, peHeader) != 0x00004550) throw std::runtime_error("no PE signature");
    const std::uint16_t sectionCount = read16(f, peHeader + 6);
    const std::uint16_t optionalSize = read16(f, peHeader + 20);
    const std::size_t optional = peHeader + 24;
    if (read16(f, optional) != 0x20B) throw std::runtime_error("not a PE32+ file");
    // Data directory 2, the resources, after the 112 bytes of PE32+ fields.
    image.resourceRva = read32(f, optional + 112 + 2 * 8);
    // The section table follows the optional header at its declared size, not at a fixed size.
    const std::size_t table = optional + optionalSize;
    for (std::size_t i = 0; i < sectionCount; ++i) {
        // Each section header is 40 bytes long. Its fields are read in Section's own order:
        // virtual address at +12, virtual size at +8, raw offset at +20 and raw size at +16.
        const std::size_t s = table + 40 * i;
        image.sections.push_back(
            {read32(f, s + 12), read32(f, s + 8), read32(f, s + 20), read32(f, s + 16)});
    }
    return image;
}

// The entries of one resource directory: (ID, offset within the resource section, with its flag).
std::vector<std::pair<std::uint32_t, std::uint32_t>> entries(const Image& image,
                                                             std::uint32_t directory) {
    // Directory offsets are relative to the start of the resource data. The named and numbered
    // entry counts sit at +12 and +14, and the 8-byte entries start at +16.
    const std::size_t at = image.offsetOf(image.resourceRva) + directory;
    const std::size_t count =
        std::size_t{read16(image.file, at + 12)} + read16(image.file, at + 14);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
    for (std::size_t i = 0; i < count; ++i)
        found.emplace_back(read32(image.file, at + 16 + 8 * i),
                           read32(image.file, at + 20 + 8 * i));
    return found;
}

// Strips the subdirectory bit. A leaf found at the type or ID level makes the tree too shallow, so
// it throws.
std::uint32_t subdirectory(std::uint32_t offset) {
    if (!(offset & subdirectoryBit))
        throw std::runtime_error("resource tree is not three levels deep");
    return offset & ~subdirectoryBit;
}

// A data entry holds a real RVA at +0, mapped through offsetOf, and a size at +4. The copied range
// is checked against the file length.
Bytes leafData(const Image& image, std::uint32_t leaf) {
    if (leaf & subdirectoryBit) throw std::runtime_error("resource tree deeper than three levels");
    const std::size_t at = image.offsetOf(image.resourceRva) + leaf;
    const std::size_t data = image.offsetOf(read32(image.file, at));
    const std::uint32_t size = read32(image.file, at + 4);
    if (data + size > image.file.size())
        throw std::runtime_error("resource data beyond the end of the file");
    return Bytes(image.file.begin() + static_cast<std::ptrdiff_t>(data),
                 image.file.begin() + static_cast<std::ptrdiff_t>(data + size));
}

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
std::size_t align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// A node holds its total length at +0, its value length at +2 and its type at +4, followed by a
// NUL-terminated UTF-16 key at +6. Its value and its children each start on a 4-byte boundary.
VersionNode parseNode(const Bytes& bytes, std::size_t at) {
    const std::size_t end = at + read16(bytes, at);
    const std::uint16_t valueLength = read16(bytes, at + 2);
    VersionNode node;
    node.type = read16(bytes, at + 4);
    std::size_t p = at + 6;
    for (char16_t c; (c = static_cast<char16_t>(read16(bytes, p))) != 0; p += 2)
        node.key.push_back(c);
    p = align4(p + 2);
    // Text values count characters, binary ones bytes.
    const std::size_t valueBytes = node.type == 1 ? 2u * valueLength : valueLength;
    if (p + valueBytes > end || end > bytes.size())
        throw std::runtime_error("version node overruns its length");
    node.value.assign(bytes.begin() + static_cast<std::ptrdiff_t>(p),
                      bytes.begin() + static_cast<std::ptrdiff_t>(p + valueBytes));
    // Each child's own length, realigned to 4 bytes, leads to the next child, until the node's end
    // is reached.
    for (p = align4(p + valueBytes); p < end; p = align4(p + read16(bytes, p)))
        node.children.push_back(parseNode(bytes, p));
    return node;
}

}  // namespace

// An RVA of 0 means the file has no resource directory. Named types and IDs are skipped, so only
// numeric keys appear in the map.
std::map<ResourceKey, Bytes> readResources(const std::filesystem::path& file) {
    const Image image = readImage(file);
    if (image.resourceRva == 0) throw std::runtime_error("the file has no resources");
    std::map<ResourceKey, Bytes> resources;
    for (const auto& [type, types] : entries(image, 0)) {
        if (type & namedBit) continue;
        for (const auto& [id, ids] : entries(image, subdirectory(types))) {
            if (id & namedBit) continue;
            for (const auto& [language, leaf] : entries(image, subdirectory(ids)))
                resources[{type, id, language}] = leafData(image, leaf);
        }
    }
    return resources;
}

// The root node of a version resource starts at offset 0.
VersionNode parseVersion(const Bytes& resource) { return parseNode(resource, 0); }

// Returns the first child whose key matches and throws if there is none.
const VersionNode& VersionNode::child(std::u16string_view name) const {
    for (const VersionNode& c : children)
        if (c.key == name) return c;
    throw std::runtime_error("no version node of that name");
}

// Reads UTF-16 units up to the first NUL or the last whole pair. An odd trailing byte is ignored.
std::u16string VersionNode::text() const {
    std::u16string result;
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        const auto c = static_cast<char16_t>(read16(value, i));
        if (c == 0) break;
        result.push_back(c);
    }
    return result;
}

}  // namespace pe
