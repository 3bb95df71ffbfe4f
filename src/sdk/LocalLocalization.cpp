/*
 * Settles on one language at construction, loads its table beside the English one, and then
 * answers lookups from the two. The lookups are const and only read what the constructor loaded.
 */
#include "sdk/LocalLocalization.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"

namespace df {

std::string LocalLocalization::LanguageOfLocale(std::string_view locale) {
    std::string lang;
    for (char c : locale) {
        // The cast matters: a negative char passed to isalpha or tolower is undefined behaviour.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Neither names a language, and the empty result sends the constructor on to the next
    // variable.
    if (lang == "c" || lang == "posix") return {};
    return lang;
}

std::map<std::string, std::string, std::less<>> LocalLocalization::LoadTable(const std::string& language,
                                                                               bool required) {
    std::map<std::string, std::string, std::less<>> table;
    std::string path = "localization/" + language;
    std::error_code ec;
    // An optional table may be absent, which returns an empty table without a message. Passing ec
    // keeps the check from throwing.
    if (!required && !std::filesystem::is_regular_file(Resources::FilePath(path), ec)) return table;
    std::optional<nlohmann::json> doc = Resources::LoadJson(path);
    if (!doc) return table;
    if (!doc->is_object()) {
        Log::Error("Localisation table " + Resources::FilePath(path) + " is not a JSON object");
        return table;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        // A bad entry is skipped with a warning, and the rest of the table still loads.
        if (it.value().is_string()) table.emplace(it.key(), it.value().get<std::string>());
        else Log::Warning("Localisation table " + Resources::FilePath(path) + ": key " + it.key() + " is not a string");
    }
    return table;
}

LocalLocalization::LocalLocalization(std::string language) : _language(std::move(language)) {
    if (_language.empty()) {
        for (const char* var : {"DUNEFALL_LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(var);
            if (value && *value) {
                // With only LC_ALL=C and LANG=fr_FR set, the first gives nothing and the loop goes
                // on to settle on "fr".
                _language = LanguageOfLocale(value);
                if (!_language.empty()) break;
            }
        }
    }
    if (_language.empty()) _language = "en";
    _english = LoadTable("en", true);
    if (_language != "en") {
        _table = LoadTable(_language, false);
        // An empty table counts as a missing one. Resetting _language makes Language() report the
        // English that Get() will return.
        if (_table.empty()) {
            Log::Info("No localisation table for language " + _language + "; English is used");
            _language = "en";
        }
    }
}

bool LocalLocalization::Has(std::string_view key) const {
    return _table.find(key) != _table.end() || _english.find(key) != _english.end();
}

std::string LocalLocalization::Get(std::string_view key, const std::vector<std::optional<std::string>>& values) const {
    std::string text;
    if (auto it = _table.find(key); it != _table.end()) text = it->second;
    else if (auto en = _english.find(key); en != _english.end()) text = en->second;
    else text = std::string(key);
    for (size_t i = 0; i < values.size() && i < 5; ++i) {
        if (!values[i]) continue;
        std::string token = "{" + std::to_string(i) + "}";
        // The search resumes after the inserted value, so a value that contains its own token,
        // such as "{0}" for slot 0, cannot loop forever.
        for (size_t pos = text.find(token); pos != std::string::npos; pos = text.find(token, pos + values[i]->size()))
            text.replace(pos, token.size(), *values[i]);
    }
    return text;
}

}  // namespace df
