/*
 * Turns an IconImage into the bytes of a Windows icon image resource, an icon group resource and a
 * PNG file. Little-endian helpers build the bitmap header, palette and bottom-up rows, while the
 * group reuses iconImageResource only to learn each image's byte size. The PNG path writes
 * big-endian chunks, each closed by a CRC-32 over its type and data, and wraps the RGBA rows in a
 * zlib stream of stored blocks ending with an Adler-32 of the raw rows.
 */
#include "IconFiles.h"

#include <array>
#include <string_view>

namespace icongen {
namespace {

// Low byte first; only the low 16 bits of value are written, so callers pass values that fit.
void put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
// PNG wants the most significant byte first, unlike the bitmap fields above.
void put32BigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Rows of a device-independent bitmap are padded to whole 32-bit words.
std::uint32_t rowBytes(int width, int bitsPerPixel) {
    // Rounds the bit count up to a multiple of 32 before turning it into bytes: a 16-pixel row at
    // 4 bits is 64 bits, so 8 bytes, and at 1 bit it is 16 bits, padded to 4 bytes.
    return static_cast<std::uint32_t>((width * bitsPerPixel + 31) / 32 * 4);
}

// Packs one row of values of `bits` bits each, leftmost pixel in the highest bits.
template <typename ValueAt>
void putRow(Bytes& out, int width, int bits, ValueAt valueAt) {
    // Starts zeroed so the OR below builds each byte and the padding bytes stay 0.
    Bytes row(rowBytes(width, bits), 0);
    for (int x = 0; x < width; ++x) {
        const int bit = x * bits;
        // At 4 bits pixel 0 lands at shift 4 and pixel 1 at shift 0 of the same byte; at 1 bit
        // pixel 0 sits at shift 7; a value wider than `bits` would spill into its neighbour.
        const int shift = 8 - bits - bit % 8;
        row[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(valueAt(x) << shift);
    }
    out.insert(out.end(), row.begin(), row.end());
}

std::uint32_t crc32(std::span<const std::uint8_t> data) {
    // Built once, on the first call, then reused for every chunk.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : data) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(std::span<const std::uint8_t> data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // The second sum goes in the high half, the first in the low half; empty data gives 1.
    return (b << 16) | a;
}

void putChunk(Bytes& out, std::string_view type, const Bytes& data) {
    put32BigEndian(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    // The length counts only the data, but the CRC covers the type and data together, hence the
    // joined buffer.
    put32BigEndian(out, crc32(typed));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes storedZlib(const Bytes& data) {
    Bytes out{0x78, 0x01};
    constexpr std::size_t blockLimit = 65535;
    std::size_t offset = 0;
    // A do-while, so empty data still emits one final, empty block.
    do {
        // A block's length field is 16 bits, so 70000 bytes become a block of 65535 and a last one
        // of 4465.
        const std::size_t length = std::min(blockLimit, data.size() - offset);
        const bool last = offset + length == data.size();
        // The header byte carries only the final flag; the block type bits stay 0, which marks a
        // stored block.
        out.push_back(last ? 1 : 0);
        put16(out, static_cast<std::uint32_t>(length));
        put16(out, static_cast<std::uint32_t>(~length & 0xFFFF));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
                   data.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < data.size());
    // The checksum covers the uncompressed data.
    put32BigEndian(out, adler32(data));
    return out;
}

}  // namespace

Bytes iconImageResource(const IconImage& image) {
    const int size = image.size;
    const std::uint32_t colourBytes =
        rowBytes(size, image.bitsPerPixel) * static_cast<std::uint32_t>(size);
    const std::uint32_t maskBytes = rowBytes(size, 1) * static_cast<std::uint32_t>(size);
    Bytes out;
    put32(out, 40);                                // header size
    put32(out, static_cast<std::uint32_t>(size));  // width
    put32(out,
          static_cast<std::uint32_t>(2 * size));  // height of colour rows and mask rows together
    put16(out, 1);                                // planes
    put16(out, static_cast<std::uint32_t>(image.bitsPerPixel));
    put32(out, 0);  // no compression
    put32(out, colourBytes + maskBytes);
    for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution, colours used and important: defaults
    // Always writes 2^bitsPerPixel entries, padding with black, each as blue, green, red and a
    // zero byte.
    for (std::size_t i = 0; i < (std::size_t{1} << image.bitsPerPixel); ++i) {
        const Rgb colour = i < image.palette.size() ? image.palette[i] : black;
        out.insert(out.end(), {colour.b, colour.g, colour.r, 0});
    }
    // Colour rows bottom row first, then the 1-bit mask, where 1 marks a transparent pixel, in the
    // same order.
    for (int y = size - 1; y >= 0; --y)
        putRow(out, size, image.bitsPerPixel, [&](int x) { return image.index[image.at(x, y)]; });
    for (int y = size - 1; y >= 0; --y)
        putRow(out, size, 1, [&](int x) { return image.transparent[image.at(x, y)] ? 1 : 0; });
    return out;
}

Bytes iconGroupResource(std::span<const GroupEntry> entries) {
    Bytes out;
    put16(out, 0);  // reserved
    put16(out, 1);  // icons, not cursors
    put16(out, static_cast<std::uint32_t>(entries.size()));
    for (const GroupEntry& entry : entries) {
        const IconImage& image = *entry.image;
        out.push_back(static_cast<std::uint8_t>(image.size));
        out.push_back(static_cast<std::uint8_t>(image.size));
        out.push_back(static_cast<std::uint8_t>(1u << image.bitsPerPixel));  // colours
        out.push_back(0);
        put16(out, 1);  // planes
        put16(out, static_cast<std::uint32_t>(image.bitsPerPixel));
        // Builds the whole image resource only to measure it, so the size always matches what
        // iconImageResource writes.
        put32(out, static_cast<std::uint32_t>(iconImageResource(image).size()));
        put16(out, entry.resourceId);
    }
    return out;
}

Bytes png(const IconImage& image) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32BigEndian(header, static_cast<std::uint32_t>(image.size));
    put32BigEndian(header, static_cast<std::uint32_t>(image.size));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, standard filter, no interlace
    putChunk(out, "IHDR", header);
    Bytes rows;
    for (int y = 0; y < image.size; ++y) {
        // Each scanline starts with a filter byte, so a 16-pixel row takes 1 + 64 bytes.
        rows.push_back(0);  // no filter
        for (int x = 0; x < image.size; ++x) {
            const Rgb colour = image.palette[image.index[image.at(x, y)]];
            const bool clear = image.transparent[image.at(x, y)];
            rows.insert(rows.end(),
                        {colour.r, colour.g, colour.b, static_cast<std::uint8_t>(clear ? 0 : 255)});
        }
    }
    putChunk(out, "IDAT", storedZlib(rows));
    putChunk(out, "IEND", {});
    return out;
}

}  // namespace icongen
