// SDL, loaded when the first window, controller or surface is made (see LazyLibrary).
#include <SDL.h>

#include "platform/core/LazyLibrary.h"

namespace {
// Function-local, so the library object is constructed on the first call rather than at program
// start, and no other file's static initialisation order matters. Every entry below passes this
// same accessor, so all of them share one object.
df::LazyLibrary& Sdl() {
    static df::LazyLibrary library("libSDL2-2.0.so.0", "the window and input");
    return library;
}
}  // namespace

// Each entry lists the accessor, the return type, the SDL function name, the typed parameters and
// then the bare argument names. The last two lists must agree in number and order, since a swapped
// pair of the same type, such as w and h, would still compile. Their parentheses keep the inner
// commas from splitting them into separate macro arguments. A function without parameters is
// written as (void) followed by (). Types and names repeat the declarations in SDL.h, so an entry
// has to change along with its declaration there.
DF_LAZY_FUNCTION(Sdl(), SDL_Surface*, SDL_ConvertSurfaceFormat, (SDL_Surface* src, Uint32 pixel_format, Uint32 flags),
                 (src, pixel_format, flags))
DF_LAZY_FUNCTION(Sdl(), SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                 (title, x, y, w, h, flags))
DF_LAZY_FUNCTION(Sdl(), void, SDL_DestroyWindow, (SDL_Window* window), (window))
DF_LAZY_FUNCTION(Sdl(), void, SDL_FreeSurface, (SDL_Surface* surface), (surface))
DF_LAZY_FUNCTION(Sdl(), SDL_GLContext, SDL_GL_CreateContext, (SDL_Window* window), (window))
DF_LAZY_FUNCTION(Sdl(), void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
DF_LAZY_FUNCTION(Sdl(), void, SDL_GL_GetDrawableSize, (SDL_Window* window, int* w, int* h), (window, w, h))
DF_LAZY_FUNCTION(Sdl(), int, SDL_GL_MakeCurrent, (SDL_Window* window, SDL_GLContext context), (window, context))
DF_LAZY_FUNCTION(Sdl(), int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
DF_LAZY_FUNCTION(Sdl(), int, SDL_GL_SetSwapInterval, (int interval), (interval))
DF_LAZY_FUNCTION(Sdl(), void, SDL_GL_SwapWindow, (SDL_Window* window), (window))
DF_LAZY_FUNCTION(Sdl(), void, SDL_GameControllerClose, (SDL_GameController* gamecontroller), (gamecontroller))
DF_LAZY_FUNCTION(Sdl(), SDL_bool, SDL_GameControllerGetAttached, (SDL_GameController* gamecontroller), (gamecontroller))
DF_LAZY_FUNCTION(Sdl(), SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
DF_LAZY_FUNCTION(Sdl(), int, SDL_GameControllerRumble,
                 (SDL_GameController* gamecontroller, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble,
                  Uint32 duration_ms),
                 (gamecontroller, low_frequency_rumble, high_frequency_rumble, duration_ms))
DF_LAZY_FUNCTION(Sdl(), const char*, SDL_GetError, (void), ())
DF_LAZY_FUNCTION(Sdl(), Uint64, SDL_GetPerformanceCounter, (void), ())
DF_LAZY_FUNCTION(Sdl(), Uint64, SDL_GetPerformanceFrequency, (void), ())
DF_LAZY_FUNCTION(Sdl(), void, SDL_GetWindowSize, (SDL_Window* window, int* w, int* h), (window, w, h))
DF_LAZY_FUNCTION(Sdl(), int, SDL_InitSubSystem, (Uint32 flags), (flags))
DF_LAZY_FUNCTION(Sdl(), SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
DF_LAZY_FUNCTION(Sdl(), int, SDL_LockSurface, (SDL_Surface* surface), (surface))
DF_LAZY_FUNCTION(Sdl(), int, SDL_NumJoysticks, (void), ())
DF_LAZY_FUNCTION(Sdl(), int, SDL_PollEvent, (SDL_Event* event), (event))
DF_LAZY_FUNCTION(Sdl(), void, SDL_QuitSubSystem, (Uint32 flags), (flags))
DF_LAZY_FUNCTION(Sdl(), void, SDL_UnlockSurface, (SDL_Surface* surface), (surface))
