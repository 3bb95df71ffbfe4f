// SDL_ttf and fontconfig, loaded when the first font is opened or looked up (see LazyLibrary).
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "platform/core/LazyLibrary.h"

namespace {
// The static is constructed on the first call of this function, and the TTF_ entries below all
// share that one object. The file name carries the ABI number, which has to suit the SDL_ttf
// header included above.
df::LazyLibrary& Ttf() {
    static df::LazyLibrary library("libSDL2_ttf-2.0.so.0", "drawing text");
    return library;
}
// Kept apart from the SDL_ttf object, so looking up a font file does not depend on the text
// drawing library.
df::LazyLibrary& Fontconfig() {
    static df::LazyLibrary library("libfontconfig.so.1", "finding a system font");
    return library;
}
}  // namespace

// Each entry gives the library, return type, name, typed parameters and then the bare arguments.
// The types must agree with the included headers, and the arguments must follow the parameter
// order. The entries match the TTF_ and Fc functions that Font.cpp and FontLibrary.cpp call, so a
// new one used there needs its own entry. TTF_GetError has none because SDL_ttf defines it as a
// macro for SDL_GetError.
DF_LAZY_FUNCTION(Ttf(), void, TTF_CloseFont, (TTF_Font* font), (font))
DF_LAZY_FUNCTION(Ttf(), int, TTF_FontAscent, (const TTF_Font* font), (font))
DF_LAZY_FUNCTION(Ttf(), int, TTF_FontHeight, (const TTF_Font* font), (font))
DF_LAZY_FUNCTION(Ttf(), int, TTF_FontLineSkip, (const TTF_Font* font), (font))
DF_LAZY_FUNCTION(Ttf(), int, TTF_Init, (void), ())
DF_LAZY_FUNCTION(Ttf(), TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize))
DF_LAZY_FUNCTION(Ttf(), SDL_Surface*, TTF_RenderUTF8_Blended, (TTF_Font* font, const char* text, SDL_Color fg),
                 (font, text, fg))
DF_LAZY_FUNCTION(Ttf(), void, TTF_SetFontStyle, (TTF_Font* font, int style), (font, style))
DF_LAZY_FUNCTION(Ttf(), int, TTF_SizeUTF8, (TTF_Font* font, const char* text, int* w, int* h), (font, text, w, h))
DF_LAZY_FUNCTION(Ttf(), int, TTF_WasInit, (void), ())

DF_LAZY_FUNCTION(Fontconfig(), void, FcConfigDestroy, (FcConfig* config), (config))
DF_LAZY_FUNCTION(Fontconfig(), FcBool, FcConfigSubstitute, (FcConfig* config, FcPattern* p, FcMatchKind kind),
                 (config, p, kind))
DF_LAZY_FUNCTION(Fontconfig(), void, FcDefaultSubstitute, (FcPattern* pattern), (pattern))
DF_LAZY_FUNCTION(Fontconfig(), FcPattern*, FcFontMatch, (FcConfig* config, FcPattern* p, FcResult* result),
                 (config, p, result))
DF_LAZY_FUNCTION(Fontconfig(), FcConfig*, FcInitLoadConfigAndFonts, (void), ())
DF_LAZY_FUNCTION(Fontconfig(), FcPattern*, FcNameParse, (const FcChar8* name), (name))
DF_LAZY_FUNCTION(Fontconfig(), void, FcPatternDestroy, (FcPattern* p), (p))
DF_LAZY_FUNCTION(Fontconfig(), FcResult, FcPatternGetString, (const FcPattern* p, const char* object, int n, FcChar8** s),
                 (p, object, n, s))
