#pragma once
// Ownership of a window system's handles through std::unique_ptr: Deleter<release> hands the handle
// to the system's own release call, once, when its owner goes.

namespace platform {

template <auto destroy>
struct Deleter {
    template <typename T>
    void operator()(T* handle) const {
        destroy(handle);
    }
};

}  // namespace platform
