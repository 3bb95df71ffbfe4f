#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace df {

/// Deterministic generators of the game's sound effects. Each takes a seed, so variants of one
/// sound differ while every run makes the same samples. Rates are Hz, times seconds.
class Synth {
public:
    static constexpr int kSampleRate = 44100;

    /// Soft granular sand scrape: a seamless loop of windowed noise grains.
    static std::shared_ptr<AudioClip> DigLoop(uint64_t seed, float seconds = 2.0f);
    /// Low engine hum whose partials fit a whole number of cycles in the loop; pitch it up for revs.
    static std::shared_ptr<AudioClip> EngineLoop(uint64_t seed, float fundamentalHz = 55.0f);
    /// A small wooden/plastic click ringing at about baseHz.
    static std::shared_ptr<AudioClip> Impact(uint64_t seed, float baseHz);
    /// A bubble pop: a short upward chirp.
    static std::shared_ptr<AudioClip> Pop(uint64_t seed);
    /// Noise swept through a band-pass filter, rising then falling.
    static std::shared_ptr<AudioClip> Whoosh(uint64_t seed, float seconds = 0.45f);
    /// A rising major arpeggio of soft bell notes.
    static std::shared_ptr<AudioClip> LevelComplete();
    /// A bright two-note ding.
    static std::shared_ptr<AudioClip> Pickup();
    /// A short, dry button tick.
    static std::shared_ptr<AudioClip> Click(uint64_t seed);
    /// Two falling, muted tones.
    static std::shared_ptr<AudioClip> Fail();
    /// A thump followed by thinning crackles.
    static std::shared_ptr<AudioClip> Fireworks(uint64_t seed);
};

}  // namespace df
