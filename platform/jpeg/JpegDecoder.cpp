#include "jpeg/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace platform::jpeg {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return; jump back to the caller
// with the library's message instead of letting it end the process.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onFatalError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// A damaged file is only warned about (libjpeg fills in grey and goes on); keep the warning's text
// so that it counts as a failure rather than being printed and ignored.
void onMessage(j_common_ptr info) {
    (*info->err->format_message)(info, reinterpret_cast<ErrorManager*>(info->err)->message);
}

// One decompression from memory. Kept free of objects with destructors, so that the longjmp out of
// libjpeg skips nothing that needs cleaning up.
bool decompress(std::span<const std::byte> jpeg, std::uint8_t* pixels, int pitch, Size& size,
                ErrorManager& errors) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onFatalError;
    errors.base.output_message = onMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    size = {static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    if (pixels) {
        info.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels + static_cast<std::ptrdiff_t>(info.output_scanline) * pitch;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return errors.base.num_warnings == 0;
}

Result run(std::span<const std::byte> jpeg, std::uint8_t* pixels, int pitch) {
    ErrorManager errors{};
    Result result;
    if (!decompress(jpeg, pixels, pitch, result.size, errors)) result.error = errors.message;
    return result;
}

}  // namespace

Result readSize(std::span<const std::byte> jpeg) { return run(jpeg, nullptr, 0); }

Result decodeXrgb(std::span<const std::byte> jpeg, std::uint8_t* pixels, int pitch) {
    return run(jpeg, pixels, pitch);
}

}  // namespace platform::jpeg
