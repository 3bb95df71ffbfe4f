#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace df {

/// The SDK's localised strings: flat tables key -> text under assets/localization/<lang>.json.
/// A key missing from the chosen language falls back to English, and one missing there too
/// reads as the key itself.
class LocalLocalization {
public:
    /// language empty: DUNEFALL_LANGUAGE, then the locale (LC_ALL, LC_MESSAGES, LANG), then "en".
    explicit LocalLocalization(std::string language = {});

    /// The text with "{0}".."{4}" replaced by the given values (absent ones are left as written).
    std::string Get(std::string_view key, const std::vector<std::optional<std::string>>& values) const;
    bool Has(std::string_view key) const;
    const std::string& Language() const { return _language; }

    /// The language a locale text like "de_DE.UTF-8" names ("de"); empty for "C" and "POSIX".
    static std::string LanguageOfLocale(std::string_view locale);

private:
    static std::map<std::string, std::string, std::less<>> LoadTable(const std::string& language, bool required);

    std::string _language;
    std::map<std::string, std::string, std::less<>> _table;
    std::map<std::string, std::string, std::less<>> _english;
};

}  // namespace df
