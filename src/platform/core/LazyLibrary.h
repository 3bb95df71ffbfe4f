#pragma once

#include <mutex>

namespace df {

/// A shared library opened on the first call into it. The window, text, vector-icon and sound
/// stacks pull in about eighty libraries between them; a headless run that never opens a
/// window, draws text or plays a sound must not spend its start-up mapping and relocating them.
/// Their functions are defined under their own names (DF_LAZY_FUNCTION), so callers include the
/// library's header and call it as usual.
class LazyLibrary {
public:
    /// `soname` as the loader looks it up ("libSDL2-2.0.so.0"); `purpose` names what needs it,
    /// for the message when it cannot be loaded.
    LazyLibrary(const char* soname, const char* purpose) : _soname(soname), _purpose(purpose) {}

    /// The named function, the library opened on the first call. A missing library or function
    /// ends the program with a message, as the loader did when it was linked in.
    void* Symbol(const char* name);

private:
    const char* _soname;
    const char* _purpose;
    std::once_flag _once;
    void* _handle = nullptr;
};

}  // namespace df

/// Defines the library function `name` (declared by the library's own header, so the compiler
/// checks the signature) to forward to the function in `library` (an expression giving a
/// LazyLibrary&). `params` and `args` are the parenthesised parameter and argument lists.
#define DF_LAZY_FUNCTION(library, ret, name, params, args)                                         \
    extern "C" ret name params {                                                                   \
        static const auto forward = reinterpret_cast<decltype(&::name)>((library).Symbol(#name)); \
        return forward args;                                                                       \
    }
