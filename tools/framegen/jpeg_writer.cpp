/*
 * Compresses an RGB image into a JPEG held in memory with libjpeg and copies it into a vector;
 * library errors jump back to the setjmp in encodeJpeg and leave as std::runtime_error. writeFile
 * saves such bytes to disk.
 */
#include "jpeg_writer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "jpeg_error.h"

namespace framegen {
namespace {

// The colour space and component count must be set before jpeg_set_defaults, which reads them; the
// settings after it override its defaults.
void configure(jpeg_compress_struct& info, const Image& image) {
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);  // YCbCr 4:2:0, ids 1-3, standard Huffman tables, JFIF 1.01
    // TRUE limits the quantisation tables to baseline 8-bit values.
    jpeg_set_quality(&info, 75, TRUE);
    info.optimize_coding = FALSE;
    info.dct_method = JDCT_ISLOW;
    info.density_unit = 1;  // dots per inch
    info.X_density = 96;
    info.Y_density = 96;
    info.write_JFIF_header = TRUE;
    info.write_Adobe_marker = FALSE;
}

}  // namespace

std::vector<std::uint8_t> encodeJpeg(const Image& image) {
    jpeg_compress_struct info{};
    JpegErrorManager errors{};
    info.err = useJpegErrors(errors);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The jump target must exist before the first library call; after an error the compressor and
    // the output buffer are released before throwing.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw std::runtime_error(std::string("libjpeg: ") + errors.message);
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    configure(info, image);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // rgb holds rows of 3 * width bytes, so row 2 of a 1024-wide image starts at 6144; the
        // cast only meets the library's non-const row type.
        auto* row = const_cast<JSAMPLE*>(
            &image.rgb[3 * static_cast<std::size_t>(info.next_scanline) * image.width]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The memory destination's buffer is allocated with malloc and left to the caller; this frees
    // it once copied, also if the copy throws.
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(buffer, &std::free);
    return {buffer, buffer + size};
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Checked after writing, so both a file that cannot be opened and a failed write end here; an
    // empty vector still leaves an empty file.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace framegen
