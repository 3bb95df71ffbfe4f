#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace df {

/// The SDK's analytics: each event is one JSON line {"time": unix seconds, "event": name, ...}
/// appended to a file (and kept in memory for inspection). With no file, events are only
/// kept in memory. Nothing is written while analytics consent is revoked.
class LocalAnalytics {
public:
    /// filePath empty: memory only.
    explicit LocalAnalytics(std::string filePath);

    /// Records one event; fields are merged into the line after "time" and "event".
    void Track(std::string_view event, nlohmann::json fields = nlohmann::json::object());
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool Enabled() const { return _enabled; }

    /// The most recent events of this run (at most 256), oldest first.
    const std::vector<nlohmann::json>& Recent() const { return _recent; }
    const std::string& FilePath() const { return _filePath; }

private:
    std::string _filePath;
    std::vector<nlohmann::json> _recent;
    bool _enabled = true;
    bool _reportedWriteError = false;
};

}  // namespace df
