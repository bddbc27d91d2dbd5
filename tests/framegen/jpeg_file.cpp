/*
 * Test helpers for the committed frame files: readBytes loads a whole file, assetPath builds a
 * frame's path under FRAMEGEN_ASSETS_DIR, parseJpeg splits the bytes into marker segments, and
 * decodeJpeg uses libjpeg to turn the bytes into packed RGB. parseJpeg calls endOfScanData after
 * each start-of-scan to jump over the entropy-coded data to the next real marker. It records in
 * bytesAfterEnd whatever the walk leaves unread. decodeJpeg sends libjpeg errors back to its own
 * setjmp point, destroys the decompressor there and throws runtime_error.
 */
#include "jpeg_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "jpeg_error.h"

namespace framegen::testing {

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string assetPath(int frame) {
    char name[32];
    // "%02d" pads to two digits, so frame 5 gives "/frame05.jpg"; the leading slash joins it to
    // the directory.
    std::snprintf(name, sizeof name, "/frame%02d.jpg", frame);
    return FRAMEGEN_ASSETS_DIR + std::string(name);
}

namespace {

constexpr std::uint8_t kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA;

// Past the entropy-coded data: the first marker that is neither a stuffed zero nor a restart.
std::size_t endOfScanData(const Bytes& bytes, std::size_t pos) {
    while (pos + 1 < bytes.size()) {
        const std::uint8_t next = bytes[pos + 1];
        // FF 00 is a stuffed data byte and FF D0 to FF D7 are restart markers, so the scan goes on
        // past them; FF D9, for example, ends it, and the position of that FF is returned.
        if (bytes[pos] == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7)) return pos;
        ++pos;
    }
    // This is also reached when a lone 0xFF is the file's last byte, because the pair check needs
    // two bytes.
    throw std::runtime_error("scan data runs to the end of the file");
}

}  // namespace

ParsedJpeg parseJpeg(const Bytes& bytes) {
    ParsedJpeg parsed;
    std::size_t pos = 0;
    while (pos + 1 < bytes.size()) {
        if (bytes[pos] != 0xFF) throw std::runtime_error("expected a marker");
        const std::uint8_t marker = bytes[pos + 1];
        pos += 2;
        if (marker == kSoi || marker == kEoi) {
            parsed.segments.push_back({marker, {}});
            if (marker == kEoi) break;
            continue;
        }
        if (pos + 2 > bytes.size()) throw std::runtime_error("truncated segment length");
        // The big-endian length counts its own two bytes, so 00 10 gives 16 and a payload of 14
        // bytes.
        const std::size_t length = bytes[pos] << 8 | bytes[pos + 1];
        if (length < 2 || pos + length > bytes.size()) throw std::runtime_error("bad length");
        parsed.segments.push_back({marker, Bytes(bytes.begin() + static_cast<long>(pos) + 2,
                                                 bytes.begin() + static_cast<long>(pos + length))});
        pos += length;
        // After the SOS header, pos jumps to the first marker after the scan data, usually EOI.
        if (marker == kSos) pos = endOfScanData(bytes, pos);
    }
    // After the break on EOI, pos is just past it, so this counts the trailing bytes; a walk that
    // ends without EOI counts its unread 0 or 1 bytes.
    parsed.bytesAfterEnd = bytes.size() - pos;
    return parsed;
}

int RgbImage::maxChannel(int column, int row) const {
    const std::uint8_t* p = at(column, row);
    // The brightest of the pixel's red, green and blue bytes.
    return std::max({p[0], p[1], p[2]});
}

RgbImage decodeJpeg(const Bytes& bytes) {
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    info.err = useJpegErrors(errors);
    RgbImage image;
    // A nonzero return means the error handler jumped back here, mid-decode.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        throw std::runtime_error(std::string("libjpeg: ") + errors.message);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Set after the header is read and before decompression starts, so the output has the three
    // bytes per pixel that rgb is sized for.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.rgb.resize(3 * static_cast<std::size_t>(image.width) * image.height);
    while (info.output_scanline < info.output_height) {
        // Each scanline goes straight into its row of rgb, starting at byte 3 × scanline × width.
        JSAMPROW row = &image.rgb[3 * static_cast<std::size_t>(info.output_scanline) * image.width];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

}  // namespace framegen::testing
