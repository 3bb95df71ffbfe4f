/*
 * Resolves languages and family names to shared fonts and caches rasterised lines, all in one
 * process-wide State. ForLanguage turns a language into a family, Get and Default look that up
 * among the known fonts, and on a miss FindFontFile asks fontconfig. The outcome is stored even
 * when it is a fallback, so each name is normally resolved once. The texture cache is separate: a
 * list in order of use plus an index into it.
 */
#include "platform/ui/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/core/Log.h"
#include "platform/ui/Font.h"

namespace df {

struct FontLibrary::State {
    // Fonts by requested family (lower case); several names may share one font.
    std::map<std::string, std::shared_ptr<Font>> byFamily;
    std::map<std::string, std::string> languageFamily;
    std::set<std::string> warned;
    std::string language = "en";
    std::string baseFamily;
    std::list<std::pair<std::string, TexturePtr>> lru;  // most recent first
    // Iterators into lru; list iterators survive splices and the removal of other entries, so
    // moving an entry needs no update here.
    std::unordered_map<std::string, std::list<std::pair<std::string, TexturePtr>>::iterator> index;
    FcConfig* config = nullptr;

    ~State() {
        lru.clear();
        index.clear();
        byFamily.clear();
        if (config) FcConfigDestroy(config);
    }
};

namespace {
/// Where the font of the base family is kept among the fonts by family (no family is empty).
constexpr const char* kBaseKey = "";

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // UTF-8 bytes can be as plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
}  // namespace

FontLibrary::State& FontLibrary::GetState() {
    static State state;
    return state;
}

std::string FontLibrary::FindFontFile(std::string_view family) {
    State& s = GetState();
    // Loading scans the font configuration, so it is kept for later lookups; a failed load is
    // tried again on the next call.
    if (!s.config) s.config = FcInitLoadConfigAndFonts();
    if (!s.config || family.empty()) return {};
    // A fontconfig name: the family, optionally with properties ("Quicksand:style=Bold").
    std::string name(family);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) return {};
    // "Quicksand:style=Bold" gives "Quicksand", the part comparable with FC_FAMILY; without a
    // colon the whole name is kept.
    std::string_view fam = family.substr(0, family.find(':'));
    // fontconfig expects both substitutions on a pattern before FcFontMatch.
    FcConfigSubstitute(s.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(s.config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return {};
    // fontconfig always answers with something; only take it when the family really matches.
    std::string file;
    bool familyMatches = false;
    FcChar8* value = nullptr;
    // A font can list several family names, and a match on one of them is enough.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (Lower(reinterpret_cast<const char*>(value)) == Lower(fam)) familyMatches = true;
    // The returned string belongs to match, so the path must be copied before match is destroyed.
    if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
        file = reinterpret_cast<const char*>(value);
    FcPatternDestroy(match);
    return file;
}

void FontLibrary::SetBaseFamily(const std::string& family) {
    State& s = GetState();
    s.baseFamily = family;
    // Makes the next Default() resolve again. This entry can be the sole owner of the base font,
    // so do not keep a Font reference from Default() across this call.
    s.byFamily.erase(kBaseKey);
}

// Tries the remembered font, then the base family, then kDefaultFamily, and stores the outcome
// under kBaseKey.
Font& FontLibrary::Default() {
    State& s = GetState();
    if (auto it = s.byFamily.find(kBaseKey); it != s.byFamily.end()) return *it->second;
    if (!s.baseFamily.empty()) {
        std::string file = FindFontFile(s.baseFamily);
        if (!file.empty()) {
            auto font = std::make_shared<Font>(s.baseFamily, file);
            s.byFamily[kBaseKey] = font;
            return *font;
        }
        // insert reports true only for a new name, which limits the warning to one per family
        // regardless of case.
        if (s.warned.insert(Lower(s.baseFamily)).second)
            Log::Warning("FontLibrary: font '" + s.baseFamily + "' not found, using '" + kDefaultFamily + "'");
    }
    std::string key = Lower(kDefaultFamily);
    auto it = s.byFamily.find(key);
    if (it != s.byFamily.end()) {
        // Shares the font that Get already created for this name, along with its open faces.
        s.byFamily[kBaseKey] = it->second;
        return *it->second;
    }
    std::string file = FindFontFile(kDefaultFamily);
    if (file.empty()) Log::Error(std::string("FontLibrary: default font '") + kDefaultFamily + "' not found (install fonts-dejavu-core)");
    // Created even with an empty path, so callers always get a reference; such a font estimates
    // sizes and draws nothing.
    auto font = std::make_shared<Font>(kDefaultFamily, file);
    s.byFamily[key] = font;
    s.byFamily[kBaseKey] = font;
    return *font;
}

Font& FontLibrary::Get(std::string_view family) {
    if (family.empty()) return Default();
    State& s = GetState();
    std::string key = Lower(family);
    if (auto it = s.byFamily.find(key); it != s.byFamily.end()) return *it->second;
    std::string file = FindFontFile(family);
    if (file.empty()) {
        if (s.warned.insert(key).second)
            Log::Warning("FontLibrary: font family '" + std::string(family) + "' not found, using '" + kDefaultFamily + "'");
        Font& fallback = Default();
        // Default() has to run first, because it fills the kBaseKey entry; otherwise the [] here
        // would insert a null pointer and share it.
        s.byFamily[key] = s.byFamily[kBaseKey];
        return fallback;
    }
    auto font = std::make_shared<Font>(std::string(family), file);
    s.byFamily[key] = font;
    return *font;
}

void FontLibrary::SetFontForLanguage(const std::string& language, const std::string& family) {
    GetState().languageFamily[language] = family;
}

// Language codes are compared exactly, case included; one without a family gets the default font.
Font& FontLibrary::ForLanguage(std::string_view language) {
    State& s = GetState();
    auto it = s.languageFamily.find(std::string(language));
    return it == s.languageFamily.end() ? Default() : Get(it->second);
}

void FontLibrary::SetLanguage(const std::string& language) { GetState().language = language; }
const std::string& FontLibrary::Language() { return GetState().language; }
Font& FontLibrary::Current() { return ForLanguage(GetState().language); }

// Fonts found by name, past warnings and cached textures are kept.
void FontLibrary::ResetLanguages() {
    State& s = GetState();
    s.languageFamily.clear();
    s.language = "en";
    s.baseFamily.clear();
    s.byFamily.erase(kBaseKey);
}

TexturePtr FontLibrary::CacheFind(const std::string& key) {
    State& s = GetState();
    auto it = s.index.find(key);
    if (it == s.index.end()) return nullptr;
    // splice relinks the node without copying it, so the iterator is still valid on the next line.
    s.lru.splice(s.lru.begin(), s.lru, it->second);
    return it->second->second;
}

void FontLibrary::CacheStore(const std::string& key, TexturePtr texture) {
    State& s = GetState();
    // An existing key is updated in place, which keeps one list node per index entry.
    if (auto it = s.index.find(key); it != s.index.end()) {
        it->second->second = std::move(texture);
        s.lru.splice(s.lru.begin(), s.lru, it->second);
        return;
    }
    s.lru.emplace_front(key, std::move(texture));
    s.index[key] = s.lru.begin();
    while (s.lru.size() > kCacheCapacity) {
        // The index entry goes first, since its key is read from the node about to be removed.
        // Storing a 257th line drops the one unused for longest.
        s.index.erase(s.lru.back().first);
        s.lru.pop_back();
    }
}

size_t FontLibrary::CacheSize() { return GetState().lru.size(); }

}  // namespace df
