/*
 * Builds one JSON object per event, keeps it in memory and, given a path, appends it to the file.
 * While disabled, Track() returns before either step.
 */
#include "sdk/LocalAnalytics.h"

#include <fstream>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace df {

LocalAnalytics::LocalAnalytics(std::string filePath) : _filePath(std::move(filePath)) {}

void LocalAnalytics::Track(std::string_view event, nlohmann::json fields) {
    if (!_enabled) return;
    nlohmann::ordered_json line;
    line["time"] = Clock::NowUnixSeconds();
    line["event"] = std::string(event);
    // A field called "time" or "event" replaces the value set above; fields that are not an object
    // are dropped.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();

    _recent.push_back(nlohmann::json(line));
    // The 257th event pushes out the first.
    if (_recent.size() > 256) _recent.erase(_recent.begin());
    if (_filePath.empty()) return;

    std::ofstream out(_filePath, std::ios::app);
    out << line.dump() << '\n';
    out.flush();
    if (!out && !_reportedWriteError) {
        // Once: analytics must never flood the log or stop the game.
        _reportedWriteError = true;
        Log::Error("Unable to write analytics to " + _filePath);
    }
}

}  // namespace df
