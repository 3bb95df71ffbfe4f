#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace df {

/// A typed view of one JSON-valued key of the game-settings record. T maps to JSON with
/// nlohmann's to_json/from_json and names itself with `static constexpr const char* TypeName`.
/// Every GetValue parses afresh; a text that does not parse logs
/// "Unable to parse JSON for <TypeName>" and gives the default.
template <typename T>
class JsonConfigEntry {
public:
    using JsonSource = std::function<std::optional<std::string>()>;

    /// Keeps a deep copy of the default made through JSON, so later changes to the caller's
    /// object do not leak in.
    JsonConfigEntry(const T& defaultValue, JsonSource getJson)
        : _defaultValue(nlohmann::json(defaultValue).template get<T>()), _getJson(std::move(getJson)) {}

    T GetValue() const {
        std::optional<std::string> text = _getJson ? _getJson() : std::nullopt;
        if (!text) return _defaultValue;
        std::string error;
        if (std::optional<nlohmann::json> doc = ParseJson(*text, error)) {
            try {
                return doc->template get<T>();
            } catch (const nlohmann::json::exception& ex) {
                error = ex.what();
            }
        }
        Log::Error(std::string("Unable to parse JSON for ") + T::TypeName + ": " + error);
        return _defaultValue;
    }

    const T& DefaultValue() const { return _defaultValue; }

private:
    T _defaultValue;
    JsonSource _getJson;
};

}  // namespace df
