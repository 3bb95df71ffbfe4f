#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace df {

/// Deterministic generators of the game's sound effects. Each takes a seed, so variants of one
/// sound differ while every run makes the same samples. Rates are Hz, times seconds.
class Synth {
public:
    static constexpr int kSampleRate = 44100;

    /// While one is alive on this thread, the generators return clips of their true length,
    /// rate and loop flag with silent samples, skipping the synthesis: what a silent run needs
    /// to keep time. A generator that does not know about it simply makes its samples.
    class LengthOnly {
    public:
        LengthOnly() { ++Depth(); }
        ~LengthOnly() { --Depth(); }
        LengthOnly(const LengthOnly&) = delete;
        LengthOnly& operator=(const LengthOnly&) = delete;
        static bool Active() { return Depth() > 0; }

    private:
        static int& Depth() {
            static thread_local int depth = 0;
            return depth;
        }
    };

    /// Soft granular sand scrape: a seamless loop of windowed noise grains.
    static std::shared_ptr<AudioClip> DigLoop(uint64_t seed, float seconds = 2.0f);
    /// Low engine hum whose partials fit a whole number of cycles in the loop; pitch it up for revs.
    static std::shared_ptr<AudioClip> EngineLoop(uint64_t seed, float fundamentalHz = 55.0f);
    /// A small wooden/plastic click ringing at about baseHz; hardness 0..1 makes it brighter and sharper.
    static std::shared_ptr<AudioClip> Impact(uint64_t seed, float baseHz, float hardness = 0.5f);
    /// A metallic clank (the truck's body, a drill): inharmonic partials that ring longer.
    static std::shared_ptr<AudioClip> Metal(uint64_t seed, float baseHz, float hardness = 0.5f);
    /// A chirp of a soft tone gliding from one pitch to another.
    static std::shared_ptr<AudioClip> Chirp(float fromHz, float toHz, float seconds);
    /// A low, muffled boom (an explosion kept friendly).
    static std::shared_ptr<AudioClip> Boom(uint64_t seed);
    /// The engine hum revving up and fading away as the truck leaves.
    static std::shared_ptr<AudioClip> DriveOff(uint64_t seed);
    /// Bell notes (MIDI numbers) spaced apart in time, the last one left to ring.
    static std::shared_ptr<AudioClip> Jingle(const std::vector<int>& notes, float spacing, float ring);
    /// A bubble pop: a short upward chirp.
    static std::shared_ptr<AudioClip> Pop(uint64_t seed);
    /// Noise swept through a band-pass filter from fromHz up to peakHz (half way) and on to toHz.
    static std::shared_ptr<AudioClip> Whoosh(uint64_t seed, float seconds = 0.45f, float fromHz = 300.0f,
                                             float peakHz = 3000.0f, float toHz = 1000.0f);
    /// A teleport's warp: a wobbling tone that falls away into a hiss, then pops up again.
    static std::shared_ptr<AudioClip> Warp(uint64_t seed);
    /// A ball bursting on spikes: a bright metallic tick over a short ragged hiss.
    static std::shared_ptr<AudioClip> Puncture(uint64_t seed);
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
    /// A wooden snap with splinters (a plank breaking).
    static std::shared_ptr<AudioClip> Crack(uint64_t seed);
    /// A low iron thud (something knocking a bomb).
    static std::shared_ptr<AudioClip> Knock(uint64_t seed);
    /// A sputtering fuse.
    static std::shared_ptr<AudioClip> Hiss(uint64_t seed, float seconds = 1.3f);
    /// A drill boring sand: motor buzz over grit, a seamless one-second loop.
    static std::shared_ptr<AudioClip> GrindLoop(uint64_t seed);
    /// A low falling swirl (a pit pulling a ball in).
    static std::shared_ptr<AudioClip> Gulp(uint64_t seed);
    /// Hard clicks over a rasp (a pit grinding a ball up).
    static std::shared_ptr<AudioClip> Crunch(uint64_t seed);
};

}  // namespace df
