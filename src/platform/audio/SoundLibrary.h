#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace df {

class AudioClip;

/// The game's sounds by name, synthesised on first use and kept for the life of the process.
/// Loops: "dig_loop", "engine_loop". Impacts, 0 soft to 2 hard: "ball_hit_N" (wood),
/// "pin_hit_N" (plastic), "truck_hit_N" and "drill_hit_N" (metal). Effects: "pop", "big_pop",
/// "whoosh", "suck", "panel_appear", "panel_disappear", "explosion", "teleport", "spikes", "ball_activation",
/// "drive_off". Jingles and UI: "level_complete", "pickup", "key_collected", "upgrade",
/// "click", "toggle_click", "fail", "fireworks". Devices: "pit_gulp", "pit_crunch", "plank_crack",
/// "bomb_knock", "fuse_hiss", "drill_grind" (a loop).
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
