// The committed frames' file format, segment by segment.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "jpeg_file.h"
#include "mechanism.h"

namespace framegen::testing {
namespace {

using Table = std::vector<std::uint8_t>;

// ITU-T T.81 Annex K, Table K.1 (luminance) and K.2 (chrominance), in natural order.
constexpr std::array<int, 64> kLuminanceK1{
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
// This table is in natural order, like the luminance one. quantisationPayload reorders both
// through kZigZag.
constexpr std::array<int, 64> kChrominanceK2{
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Position in natural order of the k-th coefficient in zig-zag order, as DQT stores them.
constexpr std::array<int, 64> kZigZag{
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// A DQT payload: table id, then the Annex K entries halved and rounded half up, zig-zag order.
Table quantisationPayload(int id, const std::array<int, 64>& annexK) {
    // The DQT's first byte holds precision in its high nibble and the table id in its low one.
    // With 8-bit precision (0) and id 0 or 1, the byte equals the id.
    Table payload{static_cast<std::uint8_t>(id)};
    // Entry k of the payload takes the natural-order value at kZigZag[k]. For example, k = 1 reads
    // natural index 1, which is 11 in the luminance table.
    for (int natural : kZigZag)
        payload.push_back(static_cast<std::uint8_t>((annexK[natural] + 1) / 2));
    return payload;
}

// Annex K.3: the standard Huffman tables as code-length counts and values.
const Table kDcLuminanceCounts{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const Table kDcChrominanceCounts{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
// Both DC count tables add up to 12, so this one value list serves both.
const Table kDcValues{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// These counts add up to 37 + 0x7d = 162, as do the chrominance AC counts (43 + 0x77). Each value
// list therefore holds 162 entries.
const Table kAcLuminanceCounts{0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
const Table kAcLuminanceValues{
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
    0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
    0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
    0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
    0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
    0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
    0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
    0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
    0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
const Table kAcChrominanceCounts{0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
const Table kAcChrominanceValues{
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
    0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
    0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18,
    0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
    0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
    0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
    0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4,
    0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
    0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
    0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// A DHT payload: class (0 DC, 1 AC) and id, the 16 counts, the values.
Table huffmanPayload(int tableClass, int id, const Table& counts, const Table& values) {
    // Builds the layout as the class/id byte, the 16 counts, then the values. Class sits in the
    // high nibble, so AC table 1 gives 0x11.
    Table payload = counts;
    payload.insert(payload.begin(), static_cast<std::uint8_t>(tableClass << 4 | id));
    payload.insert(payload.end(), values.begin(), values.end());
    return payload;
}

// `what` is shown through SCOPED_TRACE, so a mismatch names the segment rather than only its
// index.
struct ExpectedSegment {
    std::uint8_t marker;
    Table payload;
    const char* what;
};

// The whole file apart from the scan's entropy-coded data.
std::vector<ExpectedSegment> expectedSegments() {
    // Order matters: the test compares segments index by index, so any segment moved, added or
    // dropped fails the test.
    return {
        {0xD8, {}, "start of image"},
        {0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 1, 0, 96, 0, 96, 0, 0}, "JFIF 1.01, 96 x 96 dpi"},
        {0xDB, quantisationPayload(0, kLuminanceK1), "luminance quantisation, table 0"},
        {0xDB, quantisationPayload(1, kChrominanceK2), "chrominance quantisation, table 1"},
        {0xC0,
         {8, 0x03, 0x00, 0x04, 0x00, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1},
         "baseline frame, 768 x 1024, 4:2:0"},
        {0xC4, huffmanPayload(0, 0, kDcLuminanceCounts, kDcValues), "DC table 0"},
        {0xC4, huffmanPayload(1, 0, kAcLuminanceCounts, kAcLuminanceValues), "AC table 0"},
        {0xC4, huffmanPayload(0, 1, kDcChrominanceCounts, kDcValues), "DC table 1"},
        {0xC4, huffmanPayload(1, 1, kAcChrominanceCounts, kAcChrominanceValues), "AC table 1"},
        {0xDA, {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}, "one interleaved scan"},
        {0xD9, {}, "end of image"},
    };
}

// The parameter is the frame's index, passed to assetPath.
class FrameFormat : public ::testing::TestWithParam<int> {};

TEST_P(FrameFormat, SegmentsAreExactlyTheExpectedOnes) {
    const ParsedJpeg parsed = parseJpeg(readBytes(assetPath(GetParam())));
    const auto expected = expectedSegments();
    // Asserting the count first keeps the loop below from indexing past the end of a shorter
    // parse.
    ASSERT_EQ(parsed.segments.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].what);
        EXPECT_EQ(parsed.segments[i].marker, expected[i].marker);
        EXPECT_EQ(parsed.segments[i].payload, expected[i].payload);
    }
    // Nothing may follow the end-of-image marker.
    EXPECT_EQ(parsed.bytesAfterEnd, 0u);
}

TEST_P(FrameFormat, DecodesToFullFrame) {
    const RgbImage image = decodeJpeg(readBytes(assetPath(GetParam())));
    EXPECT_EQ(image.width, 1024);
    EXPECT_EQ(image.height, 768);
}

// Range excludes its upper bound, so frames 0 to kFrameCount - 1 are each tested once.
INSTANTIATE_TEST_SUITE_P(EveryFrame, FrameFormat, ::testing::Range(0, kFrameCount));

TEST(FrameFormatTables, AnnexKHalvingRoundsHalfUp) {
    // 17 / 2 = 8.5 must become 9, and 11 / 2 = 5.5 become 6; 16 / 2 stays 8.
    const Table luminance = quantisationPayload(0, kLuminanceK1);
    const Table chrominance = quantisationPayload(1, kChrominanceK2);
    // Payload index 1 is zig-zag position 0, natural index 0: luminance 16 halves to 8.
    EXPECT_EQ(luminance[1], 8);
    // Payload index 2 is zig-zag position 1, natural index 1: luminance 11 rounds up to 6.
    EXPECT_EQ(luminance[2], 6);
    // Chrominance natural index 0 is 17, which rounds up to 9.
    EXPECT_EQ(chrominance[1], 9);
}

}  // namespace
}  // namespace framegen::testing
