/*
 * Symbol opens the library under call_once, then looks names up in the kept handle; either failure
 * ends in FailToLoad, which does not return.
 */
#include "platform/core/LazyLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace df {

namespace {
[[noreturn]] void FailToLoad(const char* what, const char* purpose, const char* error) {
    // 127, as the loader exits when a linked library is missing.
    std::fprintf(stderr, "dunefall: cannot load %s, needed for %s: %s\n", what, purpose, error ? error : "unknown error");
    // _Exit runs no atexit handlers or static destructors and need not flush streams.
    std::fflush(stderr);
    std::_Exit(127);
}
}  // namespace

void* LazyLibrary::Symbol(const char* name) {
    std::call_once(_once, [this] {
        _handle = dlopen(_soname, RTLD_NOW | RTLD_LOCAL);
        if (!_handle) FailToLoad(_soname, _purpose, dlerror());
    });
    void* symbol = dlsym(_handle, name);
    if (!symbol) FailToLoad(name, _purpose, dlerror());
    return symbol;
}

}  // namespace df
