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

const std::vector<std::pair<std::string, Maker>>& Makers() {
    static const std::vector<std::pair<std::string, Maker>> makers = {
        {"dig_loop", [] { return Synth::DigLoop(11); }},
        {"engine_loop", [] { return Synth::EngineLoop(12); }},
        {"ball_hit_1", [] { return Synth::Impact(21, 900.0f); }},
        {"ball_hit_2", [] { return Synth::Impact(22, 1200.0f); }},
        {"ball_hit_3", [] { return Synth::Impact(23, 1600.0f); }},
        {"ball_hit_4", [] { return Synth::Impact(24, 2100.0f); }},
        {"pop", [] { return Synth::Pop(31); }},
        {"whoosh", [] { return Synth::Whoosh(41); }},
        {"level_complete", [] { return Synth::LevelComplete(); }},
        {"pickup", [] { return Synth::Pickup(); }},
        {"click", [] { return Synth::Click(51); }},
        {"fail", [] { return Synth::Fail(); }},
        {"fireworks", [] { return Synth::Fireworks(61); }},
    };
    return makers;
}

std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const AudioClip> SoundLibrary::Get(std::string_view name) {
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    for (const auto& [n, make] : Makers())
        if (n == name) {
            std::shared_ptr<AudioClip> raw = make();
            // Named after the library entry, so a source can say which clip it holds.
            auto clip = std::make_shared<const AudioClip>(n, raw->SampleRate(), raw->Samples(), raw->Loopable());
            cache.emplace(n, clip);
            return clip;
        }
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(name)).second) Log::Warning("SoundLibrary: no sound named '" + std::string(name) + "'");
    return nullptr;
}

bool SoundLibrary::Has(std::string_view name) {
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
    for (const auto& n : Names())
        if (!Get(n)->WriteWav(folder + "/" + n + ".wav", error)) return false;
    return true;
}

}  // namespace df
