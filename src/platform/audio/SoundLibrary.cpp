/*
 * Maps sound names to clips built from a fixed table of Synth recipes. Get() wraps a recipe in an
 * AudioClip the first time a name is asked for and caches it, so later calls share the same
 * object. Has(), Names() and ExportWavs() work from the same table, so adding an entry there is
 * enough to make a sound available everywhere.
 */
#include "platform/audio/SoundLibrary.h"

#include <functional>
#include <map>
#include <set>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

namespace df {

namespace {

using Maker = std::function<std::shared_ptr<AudioClip>()>;

// The table's order is the order of Names() and of the exported files. Lookup is a linear search,
// which Get() needs only until a name is cached. The seeds are constants, so a recipe starts from
// the same seed in each run.
const std::vector<std::pair<std::string, Maker>>& Makers() {
    static const std::vector<std::pair<std::string, Maker>> makers = {
        {"dig_loop", [] { return Synth::DigLoop(11); }},
        {"engine_loop", [] { return Synth::EngineLoop(12); }},
        // Ball impacts by family and strength (0 soft, 1 medium, 2 hard).
        {"ball_hit_0", [] { return Synth::Impact(21, 900.0f, 0.1f); }},
        {"ball_hit_1", [] { return Synth::Impact(22, 1150.0f, 0.5f); }},
        {"ball_hit_2", [] { return Synth::Impact(23, 1400.0f, 1.0f); }},
        {"pin_hit_0", [] { return Synth::Impact(24, 1700.0f, 0.1f); }},
        {"pin_hit_1", [] { return Synth::Impact(25, 2000.0f, 0.5f); }},
        {"pin_hit_2", [] { return Synth::Impact(26, 2300.0f, 1.0f); }},
        {"truck_hit_0", [] { return Synth::Metal(27, 420.0f, 0.1f); }},
        {"truck_hit_1", [] { return Synth::Metal(28, 480.0f, 0.5f); }},
        {"truck_hit_2", [] { return Synth::Metal(29, 540.0f, 1.0f); }},
        {"drill_hit_0", [] { return Synth::Metal(30, 900.0f, 0.1f); }},
        {"drill_hit_1", [] { return Synth::Metal(31, 1000.0f, 0.5f); }},
        {"drill_hit_2", [] { return Synth::Metal(32, 1100.0f, 1.0f); }},
        {"pop", [] { return Synth::Pop(31); }},
        {"big_pop", [] { return Synth::Chirp(160.0f, 520.0f, 0.16f); }},
        {"whoosh", [] { return Synth::Whoosh(41); }},
        {"suck", [] { return Synth::Whoosh(42, 0.3f, 500.0f, 2500.0f, 4000.0f); }},
        {"panel_appear", [] { return Synth::Whoosh(43, 0.3f, 400.0f, 1800.0f, 2400.0f); }},
        {"panel_disappear", [] { return Synth::Whoosh(44, 0.3f, 2400.0f, 1400.0f, 400.0f); }},
        {"explosion", [] { return Synth::Boom(45); }},
        {"teleport", [] { return Synth::Warp(47); }},
        {"spikes", [] { return Synth::Puncture(48); }},
        {"ball_activation", [] { return Synth::Chirp(600.0f, 1800.0f, 0.22f); }},
        {"drive_off", [] { return Synth::DriveOff(46); }},
        {"level_complete", [] { return Synth::LevelComplete(); }},
        {"pickup", [] { return Synth::Pickup(); }},
        {"key_collected",
         [] {
             // Notes are MIDI numbers, here A5, E6, A6. Synth::Jingle makes this 3 * 0.06 + 0.4 +
             // 0.1 = 0.68 s long.
             return Synth::Jingle({81, 88, 93}, 0.06f, 0.4f);
         }},
        {"upgrade",
         [] {
             // C5, G5, C6, E6; 4 * 0.07 + 0.6 + 0.1 = 0.98 s.
             return Synth::Jingle({72, 79, 84, 88}, 0.07f, 0.6f);
         }},
        {"toggle_click", [] { return Synth::Click(52); }},
        {"click", [] { return Synth::Click(51); }},
        {"fail", [] { return Synth::Fail(); }},
        {"fireworks", [] { return Synth::Fireworks(61); }},
        // Ground devices.
        {"pit_gulp", [] { return Synth::Gulp(71); }},
        {"pit_crunch", [] { return Synth::Crunch(72); }},
        {"plank_crack", [] { return Synth::Crack(73); }},
        {"bomb_knock", [] { return Synth::Knock(74); }},
        {"fuse_hiss", [] { return Synth::Hiss(75); }},
        {"drill_grind", [] { return Synth::GrindLoop(76); }},
    };
    return makers;
}

// std::less<> lets find() take a string_view without building a string.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const AudioClip> SoundLibrary::Get(std::string_view name) {
    auto& cache = Cache();
    auto it = cache.find(name);
    // Handing out the same pointer lets AudioSource::SetClip() see that a clip has not changed.
    if (it != cache.end()) return it->second;
    for (const auto& [n, make] : Makers())
        if (n == name) {
            // Named after the library entry, so a source can say which clip it holds; the
            // samples are synthesised when the clip is first played or measured.
            auto clip = std::make_shared<const AudioClip>(n, make);
            // The cache keeps a reference, so the clip outlives the sources that use it.
            cache.emplace(n, clip);
            return clip;
        }
    static std::set<std::string, std::less<>> warned;
    // insert() reports true only for a name not seen before, which limits the warning to one per
    // name. The failure itself is not cached.
    if (warned.insert(std::string(name)).second)
        Log::Warning("SoundLibrary: no sound named '" + std::string(name) + "'");
    return nullptr;
}

bool SoundLibrary::Has(std::string_view name) {
    // Checks the table only, so asking creates no clip and logs no warning.
    for (const auto& m : Makers())
        if (m.first == name) return true;
    return false;
}

const std::vector<std::string>& SoundLibrary::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& m : Makers()) out.push_back(m.first);
        return out;
    }();
    return names;
}

bool SoundLibrary::ExportWavs(const std::string& folder, std::string* error) {
    // Names() comes from the same table that Get() searches, so each lookup finds a clip. A
    // failure stops the export, and files already written stay in the folder.
    for (const auto& n : Names())
        if (!Get(n)->WriteWav(folder + "/" + n + ".wav", error)) return false;
    return true;
}

}  // namespace df
