#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace df {

class AudioClip;

/// The game's sounds by name, synthesised on first use and kept for the life of the process:
/// "dig_loop", "engine_loop" (loops), "ball_hit_1".."ball_hit_4" (low to high), "pop",
/// "whoosh", "level_complete", "pickup", "click", "fail", "fireworks".
class SoundLibrary {
public:
    /// The clip of that name; nullptr and one warning per unknown name.
    static std::shared_ptr<const AudioClip> Get(std::string_view name);
    static bool Has(std::string_view name);
    /// Every name, in a fixed order.
    static const std::vector<std::string>& Names();
    /// Writes every clip as <folder>/<name>.wav; false with the reason on the first failure.
    static bool ExportWavs(const std::string& folder, std::string* error = nullptr);
};

}  // namespace df
