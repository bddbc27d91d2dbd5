#pragma once
// libjpeg reports errors through a callback that must not return: this one keeps the library's
// message and jumps back to the setjmp in the caller, which turns it into an exception.

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>

namespace framegen {

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] inline void jumpOnJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Points the codec's error handling at `errors`.
inline jpeg_error_mgr* useJpegErrors(JpegErrorManager& errors) {
    jpeg_error_mgr* base = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpOnJpegError;
    return base;
}

}  // namespace framegen
