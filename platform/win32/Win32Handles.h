#pragma once
// Win32 and COM objects owned through std::unique_ptr, and failures that name the call that failed.

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "HandleDeleter.h"

namespace platform::win32 {

using WindowHandle = std::unique_ptr<HWND__, Deleter<DestroyWindow>>;

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease>;

// Names the call and adds the system's account of GetLastError().
std::string lastErrorText(const std::string& call);
inline std::runtime_error win32Failure(const std::string& call) {
    return std::runtime_error(lastErrorText(call));
}

// Names the call and adds the system's account of its HRESULT.
std::string hresultText(const std::string& call, HRESULT result);

// The caption and other ASCII or UTF-8 text as the wide-character calls take it.
std::wstring widen(std::string_view text);

}  // namespace platform::win32
