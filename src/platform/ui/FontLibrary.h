#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/Texture.h"

namespace df {

class Font;

/// The process's fonts, found by family name through fontconfig. The default is "DejaVu Sans";
/// a language may name its own family ("ja" -> "Noto Sans CJK JP") and falls back to the default
/// when that family is not installed (logged once). Rasterised lines are kept in a small LRU.
class FontLibrary {
public:
    static constexpr const char* kDefaultFamily = "DejaVu Sans";
    /// Rasterised lines kept before the least recently used is dropped.
    static constexpr size_t kCacheCapacity = 256;

    /// The default font: the base family when one is set and installed, else kDefaultFamily.
    static Font& Default();
    /// The family (a fontconfig name, "Quicksand:style=Bold") that labels use when neither they
    /// nor their language name one; empty: kDefaultFamily.
    static void SetBaseFamily(const std::string& family);
    /// The font of a family; the default (after one warning) when fontconfig has no such family.
    static Font& Get(std::string_view family);
    /// The file fontconfig picks for a family; empty when no installed family matches it.
    static std::string FindFontFile(std::string_view family);

    static void SetFontForLanguage(const std::string& language, const std::string& family);
    static Font& ForLanguage(std::string_view language);
    /// The language labels without an explicit font use ("en" until set).
    static void SetLanguage(const std::string& language);
    static const std::string& Language();
    /// The font of the current language.
    static Font& Current();
    /// Forgets language settings and the base family (tests).
    static void ResetLanguages();

    /// A cached rasterisation, or nullptr on a miss.
    static TexturePtr CacheFind(const std::string& key);
    static void CacheStore(const std::string& key, TexturePtr texture);
    static size_t CacheSize();

private:
    struct State;
    static State& GetState();
};

}  // namespace df
