/*
 * Builds readable failure messages from GetLastError codes and HRESULTs, with the system's own
 * description appended, and converts UTF-8 text to UTF-16 for the wide-character calls.
 */
#include "win32/Win32Handles.h"

#include <cstdio>

namespace platform::win32 {
namespace {

using LocalText = std::unique_ptr<char, Deleter<LocalFree>>;

std::string systemMessage(DWORD code) {
    char* raw = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and writes its address into raw;
    // LocalText then frees it with LocalFree.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&raw), 0, nullptr);
    const LocalText text(raw);
    // Trailing line breaks and full stops are stripped so the description can sit mid-sentence.
    std::string message = length != 0 ? std::string(text.get(), length) : "no description";
    // The system ends its messages with a full stop and a line break.
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

std::string hex(unsigned long value) {
    char digits[16];
    // Always eight uppercase hex digits: 42 gives "0x0000002A".
    std::snprintf(digits, sizeof digits, "0x%08lX", value);
    return digits;
}

}  // namespace

std::string lastErrorText(const std::string& call) {
    const DWORD code = GetLastError();
    return call + " failed: error " + std::to_string(code) + ", " + systemMessage(code);
}

std::string hresultText(const std::string& call, HRESULT result) {
    const auto code = static_cast<unsigned long>(result);
    return call + " failed: " + hex(code) + ", " + systemMessage(static_cast<DWORD>(code));
}

std::wstring widen(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The first call only measures; malformed UTF-8 makes it return 0, which becomes an exception.
    // Empty input returned earlier, because a length of 0 would otherwise read as failure.
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length == 0) throw win32Failure("MultiByteToWideChar");
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(),
                            length) != length)
        throw win32Failure("MultiByteToWideChar");
    return wide;
}

}  // namespace platform::win32
