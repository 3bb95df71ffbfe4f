/*
 * Generates the game's sounds as mono sample buffers from sine partials and filtered noise. A
 * maker sizes its buffer, fills it sample by sample, fades the ends of one-shots with Declick(),
 * scales the result with Normalise() and wraps it in an AudioClip. Loops skip the fades and are
 * built so that the end runs on into the start. Random numbers come from a generator seeded by the
 * caller, so adding or reordering draws changes the sound. Where LengthOnly is checked and active,
 * a silent buffer of the final length is returned before the costly work, so sizes must be settled
 * before that check.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Random.h"

namespace df {

namespace {

constexpr float kRate = static_cast<float>(Synth::kSampleRate);
constexpr float kTwoPi = 2.0f * kPi;

// Rounds to the nearest sample. Durations must not be negative, as the result is unsigned.
size_t Samples(float seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

/// Scales so that the loudest sample is at peak.
void Normalise(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    // A silent buffer has no peak to scale by. Impact() and Metal() rely on this when Modal()
    // returns zeros for LengthOnly.
    if (m <= 0.0f) return;
    // With a loudest sample of 1.6 and a peak of 0.8, everything is halved. Makers call this last,
    // because a fade applied afterwards could lower the peak again.
    float k = peak / m;
    for (float& v : s) v *= k;
}

/// Short linear ramps at both ends so a one-shot never starts or stops on a step.
void Declick(std::vector<float>& s, float fadeIn = 0.002f, float fadeOut = 0.005f) {
    // Capped at the buffer's length; in a very short buffer the two ramps overlap and both apply.
    // A ramp of zero samples skips its loop, and so the division.
    size_t in = std::min(s.size(), Samples(fadeIn));
    size_t out = std::min(s.size(), Samples(fadeOut));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    // Counts from the end, so the very last sample becomes 0.
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

/// Chamberlin state-variable filter; Bandpass/Lowpass outputs per sample.
struct Svf {
    // The filter's memory from sample to sample. Use one instance per signal and feed it in order;
    // a new instance starts at rest.
    float low = 0.0f, band = 0.0f;
    float Band(float in, float hz, float q) {
        // The cap at a sixth of the sample rate holds f at 2 * sin(pi / 6) = 1, since this filter
        // becomes unstable at high settings.
        float f = 2.0f * std::sin(kPi * std::min(hz, kRate / 6.0f) / kRate);
        // A larger q means less damping, hence a narrower, more ringing band.
        float high = in - low - band / q;
        band += f * high;
        low += f * band;
        return band;
    }
    float Low(float in, float hz) {
        // Advances the same state as Band(), so call only one of the two per sample. A q of 0.7071
        // gives a flat response without a peak at the cutoff.
        Band(in, hz, 0.7071f);
        return low;
    }
};

// Window that is 0 at x = 0 and x = 1, and 1 at x = 0.5.
float Hann(float x) { return 0.5f - 0.5f * std::cos(kTwoPi * x); }

/// A soft bell: a few decaying partials.
void AddBell(std::vector<float>& s, float start, float hz, float length, float amp) {
    size_t s0 = Samples(start), n = Samples(length);
    // Mixes into what is already there and drops whatever would run past the buffer, so bells may
    // overlap.
    for (size_t i = 0; i < n && s0 + i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float attack = std::min(1.0f, t / 0.004f);
        // The attack takes 4 ms. This decay applies to all three partials, and the upper two have
        // a further one each, so the tone grows purer as it rings.
        float env = attack * std::exp(-t * 5.0f);
        float v = std::sin(kTwoPi * hz * t) + 0.35f * std::sin(kTwoPi * 2.0f * hz * t) * std::exp(-t * 9.0f) +
                  0.12f * std::sin(kTwoPi * 3.0f * hz * t) * std::exp(-t * 14.0f);
        s[s0 + i] += amp * env * v;
    }
}

// Equal temperament from A4 = note 69 = 440 Hz; twelve steps double the frequency, so 81 gives
// 880.
float NoteHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

}  // namespace

std::shared_ptr<AudioClip> Synth::DigLoop(uint64_t seed, float seconds) {
    Random rng(seed);
    size_t n = Samples(seconds);
    std::vector<float> s(n, 0.0f);
    if (LengthOnly::Active()) return std::make_shared<AudioClip>("dig_loop", kSampleRate, std::move(s), true);
    // Grains are added around the loop circularly, so the end runs on into the start seamlessly.
    auto addGrain = [&](float centreHz, float q, float length, float amp) {
        // At least 8 samples, so that the window's division by len - 1 below is never by zero.
        size_t len = std::max<size_t>(8, Samples(length));
        size_t at = static_cast<size_t>(rng.Range(0, static_cast<int>(n)));
        // A fresh filter per grain keeps one grain's ringing out of the next.
        Svf f;
        for (size_t i = 0; i < len; ++i) {
            float noise = rng.Range(-1.0f, 1.0f);
            float w = Hann(static_cast<float>(i) / static_cast<float>(len - 1));
            // With n = 1000 and at = 990, i = 15 lands on sample 5. The window brings each grain
            // to zero at both ends, so it can start anywhere without a click.
            s[(at + i) % n] += amp * w * f.Band(noise, centreHz, q);
        }
    };
    // A dense soft hiss bed, then the scrape: many short grains of grittier, brighter noise.
    int bed = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < bed; ++i) addGrain(rng.Range(1500.0f, 3500.0f), 0.8f, rng.Range(0.05f, 0.12f), 0.25f);
    int grains = static_cast<int>(seconds * 220.0f);
    for (int i = 0; i < grains; ++i)
        addGrain(rng.Range(2000.0f, 6500.0f), rng.Range(1.5f, 4.0f), rng.Range(0.004f, 0.02f), rng.Range(0.2f, 1.0f));
    // No Declick() here: fading the ends would leave an audible dip at each repeat.
    Normalise(s, 0.6f);
    return std::make_shared<AudioClip>("dig_loop", kSampleRate, std::move(s), true);
}

std::shared_ptr<AudioClip> Synth::EngineLoop(uint64_t seed, float fundamentalHz) {
    Random rng(seed);
    // One second holds a whole number of cycles of every partial at whole-Hz frequencies.
    size_t n = Samples(1.0f);
    // A fundamental of 82.4 Hz becomes 82, and its partials at 164, 246 and so on also fit whole
    // cycles into the second. A fractional frequency would jump at the seam.
    float f0 = std::round(fundamentalHz);
    std::vector<float> s(n, 0.0f);
    if (LengthOnly::Active()) return std::make_shared<AudioClip>("engine_loop", kSampleRate, std::move(s), true);
    const float amps[] = {1.0f, 0.55f, 0.35f, 0.22f, 0.12f, 0.07f};
    float phases[6];
    // Random starting phases keep the partials from all peaking together. They do not affect the
    // seam, as a partial ends on the phase it began with.
    for (float& p : phases) p = rng.Range(0.0f, kTwoPi);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = 0.0f;
        for (int h = 0; h < 6; ++h) v += amps[h] * std::sin(kTwoPi * f0 * static_cast<float>(h + 1) * t + phases[h]);
        // The firing throb: 8 Hz, also whole cycles per second.
        float throb = 0.8f + 0.2f * std::sin(kTwoPi * 8.0f * t);
        s[i] = v * throb;
    }
    Normalise(s, 0.5f);
    return std::make_shared<AudioClip>("engine_loop", kSampleRate, std::move(s), true);
}

namespace {
/// Decaying partials at ratios of baseHz, plus a millisecond of noise for the contact itself.
std::vector<float> Modal(Random& rng, float baseHz, float hardness, const float* ratios, const float* decays,
                         const float* amps, int modes, float seconds) {
    // The generator is passed by reference, so the draws here continue the caller's sequence. The
    // three arrays are read in parallel and need at least as many entries as modes.
    std::vector<float> s(Samples(seconds), 0.0f);
    if (Synth::LengthOnly::Active()) return s;
    float h = std::clamp(hardness, 0.0f, 1.0f);
    for (int m = 0; m < modes; ++m) {
        // Each mode is detuned by up to 2 percent, so different seeds give slightly different
        // bodies.
        float hz = baseHz * ratios[m] * rng.Range(0.98f, 1.02f);
        // Half the sample rate is the highest frequency the samples can represent; above it a
        // partial would fold back as a false lower tone. Skipping also skips the phase draw, which
        // shifts the later random numbers.
        if (hz > kRate * 0.45f) continue;
        // Harder hits excite the upper modes more.
        float amp = amps[m] * (m == 0 ? 1.0f : 0.4f + 0.9f * h);
        // The upper modes' factor above runs from 0.4 at hardness 0 to 1.3 at hardness 1; the
        // fundamental keeps its level.
        float phase = rng.Range(0.0f, kTwoPi);
        for (size_t i = 0; i < s.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            s[i] += amp * std::exp(-t * decays[m]) * std::sin(kTwoPi * hz * t + phase);
        }
    }
    Svf f;
    // The contact noise lasts from 0.8 ms for the softest hit to 2 ms for the hardest, and its
    // level rises from 0.3 to 1.
    size_t burst = Samples(0.0008f + 0.0012f * h);
    for (size_t i = 0; i < burst && i < s.size(); ++i)
        s[i] += (0.3f + 0.7f * h) * f.Band(rng.Range(-1.0f, 1.0f), baseHz * 3.0f, 1.0f);
    return s;
}
}  // namespace

std::shared_ptr<AudioClip> Synth::Impact(uint64_t seed, float baseHz, float hardness) {
    Random rng(seed);
    // Inharmonic modes of a small wooden body; the higher ones die faster.
    const float ratios[] = {1.0f, 1.58f, 2.31f, 3.07f};
    // Rates per second: after the 0.12 s of the clip the fundamental has fallen to exp(-4.56),
    // about 1 percent, so little is left for the closing fade to cut.
    const float decays[] = {38.0f, 55.0f, 80.0f, 120.0f};
    const float amps[] = {1.0f, 0.6f, 0.35f, 0.2f};
    std::vector<float> s = Modal(rng, baseHz, hardness, ratios, decays, amps, 4, 0.12f);
    // The fade-in is only 0.5 ms, shorter than the default, to keep the attack sharp.
    Declick(s, 0.0005f, 0.01f);
    // Loudness follows hardness: 0.1, 0.5 and 1 give peaks of 0.48, 0.6 and 0.75. Hardness is
    // clamped again because Modal() clamps only its own copy.
    Normalise(s, 0.45f + 0.3f * std::clamp(hardness, 0.0f, 1.0f));
    return std::make_shared<AudioClip>("impact", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Metal(uint64_t seed, float baseHz, float hardness) {
    Random rng(seed);
    // Modes of a free bar, damped so the clank stays short and unobtrusive.
    const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f, 1.5f};
    // The slower decays make metal ring longer than Impact(). The fifth entries belong to the
    // extra mode at ratio 1.5, which falls between the first two and is not one of the bar's own.
    const float decays[] = {14.0f, 20.0f, 30.0f, 45.0f, 18.0f};
    const float amps[] = {1.0f, 0.5f, 0.3f, 0.15f, 0.4f};
    std::vector<float> s = Modal(rng, baseHz, hardness, ratios, decays, amps, 5, 0.35f);
    Declick(s, 0.0005f, 0.03f);
    // Peaks run from 0.4 to 0.7, a little below those of Impact() at the same hardness.
    Normalise(s, 0.4f + 0.3f * std::clamp(hardness, 0.0f, 1.0f));
    return std::make_shared<AudioClip>("metal", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Chirp(float fromHz, float toHz, float seconds) {
    std::vector<float> s(Samples(seconds), 0.0f);
    if (LengthOnly::Active()) return std::make_shared<AudioClip>("chirp", kSampleRate, std::move(s));
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        float x = static_cast<float>(i) / static_cast<float>(s.size());
        // Glides by equal ratios, so both frequencies must be above zero. From 160 to 520 Hz the
        // midpoint is about 288 Hz, not 340.
        float hz = fromHz * std::pow(toHz / fromHz, x);
        // Phase is summed step by step because the frequency changes; this keeps the wave
        // continuous through the glide.
        phase += kTwoPi * hz / kRate;
        // Rises over the first 5 percent, then falls along a square curve to nearly zero at the
        // end.
        float env = std::min(1.0f, x / 0.05f) * (1.0f - x) * (1.0f - x);
        s[i] = env * (std::sin(phase) + 0.25f * std::sin(2.0f * phase));
    }
    Declick(s);
    Normalise(s, 0.55f);
    return std::make_shared<AudioClip>("chirp", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Boom(uint64_t seed) {
    Random rng(seed);
    std::vector<float> s(Samples(0.8f), 0.0f);
    if (LengthOnly::Active()) return std::make_shared<AudioClip>("boom", kSampleRate, std::move(s));
    // Two separate filters, as the noise passes through both in series for a steeper cut.
    Svf f, g;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The cutoff drops from 2000 Hz towards 200 Hz, so the blast starts bright and turns into
        // a rumble.
        float cutoff = 200.0f + 1800.0f * std::exp(-t * 12.0f);
        float noise = f.Low(g.Low(rng.Range(-1.0f, 1.0f), cutoff), cutoff);
        // The tone under the noise starts at 90 Hz and settles towards 50 Hz.
        float body = std::sin(kTwoPi * (50.0f + 40.0f * std::exp(-t * 20.0f)) * t);
        s[i] = std::exp(-t * 6.0f) * (2.0f * noise + 0.6f * body);
    }
    Declick(s, 0.001f, 0.05f);
    Normalise(s, 0.75f);
    return std::make_shared<AudioClip>("boom", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::DriveOff(uint64_t seed) {
    Random rng(seed);
    std::vector<float> s(Samples(1.6f), 0.0f);
    if (LengthOnly::Active()) return std::make_shared<AudioClip>("drive_off", kSampleRate, std::move(s));
    const float amps[] = {1.0f, 0.55f, 0.35f, 0.22f, 0.12f};
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        float x = static_cast<float>(i) / static_cast<float>(s.size());
        // The square root makes the engine rev up quickly and then level off: 55 Hz at the start,
        // 88 Hz after a quarter of the clip, near 121 Hz at the end.
        float hz = 55.0f * (1.0f + 1.2f * std::sqrt(x));
        phase += kTwoPi * hz / kRate;
        float v = 0.0f;
        // Harmonics are multiples of one running phase, so they stay locked together while the
        // pitch climbs.
        for (int h = 0; h < 5; ++h) v += amps[h] * std::sin(static_cast<float>(h + 1) * phase);
        float env = std::min(1.0f, x / 0.08f) * (1.0f - x);
        // The slow flutter runs at an eighth of the fundamental, so it speeds up with the engine.
        s[i] = env * v * (0.85f + 0.15f * std::sin(phase * 0.125f)) + 0.03f * env * rng.Range(-1.0f, 1.0f);
    }
    Declick(s, 0.002f, 0.05f);
    Normalise(s, 0.55f);
    return std::make_shared<AudioClip>("drive_off", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Jingle(const std::vector<int>& notes, float spacing, float ring) {
    // The last note starts at (count - 1) * spacing and sounds for ring seconds, which leaves
    // spacing + 0.1 s after it. With three notes, spacing 0.06 and ring 0.4 it ends at 0.52 s of
    // 0.68 s. An empty list gives a short silence.
    float total = spacing * static_cast<float>(notes.size()) + ring + 0.1f;
    std::vector<float> s(Samples(total), 0.0f);
    if (LengthOnly::Active()) return std::make_shared<AudioClip>("jingle", kSampleRate, std::move(s));
    for (size_t i = 0; i < notes.size(); ++i) {
        bool last = i + 1 == notes.size();
        // Earlier notes last three spacings and so overlap their successors; the last one is
        // louder and rings out.
        AddBell(s, spacing * static_cast<float>(i), NoteHz(notes[i]), last ? ring : spacing * 3.0f, last ? 1.0f : 0.8f);
    }
    Declick(s, 0.001f, 0.05f);
    Normalise(s, 0.7f);
    return std::make_shared<AudioClip>("jingle", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Pop(uint64_t seed) {
    Random rng(seed);
    std::vector<float> s(Samples(0.09f), 0.0f);
    if (LengthOnly::Active()) return std::make_shared<AudioClip>("pop", kSampleRate, std::move(s));
    float start = rng.Range(350.0f, 450.0f), end = start * 3.2f;
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Rises for 50 ms and then holds: a start of 400 Hz reaches 1280 Hz. The rising pitch is
        // what makes the short tone read as a pop.
        float hz = start + (end - start) * std::min(1.0f, t / 0.05f);
        phase += kTwoPi * hz / kRate;
        s[i] = std::exp(-t * 45.0f) * std::sin(phase);
    }
    Declick(s, 0.001f, 0.01f);
    Normalise(s, 0.7f);
    return std::make_shared<AudioClip>("pop", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Warp(uint64_t seed) {
    Random rng(seed);
    std::vector<float> s(Samples(0.5f), 0.0f);
    Svf hiss;
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Down into the entrance for 0.3 s, then a quick rise as the ball reappears.
        float hz = t < 0.3f ? 900.0f * std::exp(-t * 5.0f) + 120.0f : 320.0f + 2600.0f * (t - 0.3f);
        hz *= 1.0f + 0.06f * std::sin(kTwoPi * 24.0f * t);
        phase += kTwoPi * hz / kRate;
        float tone = std::sin(phase) + 0.3f * std::sin(2.0f * phase);
        // The envelope joins there as well, as both sides give 0.7 at 0.3 s.
        float env = std::min(1.0f, t / 0.02f) * (t < 0.3f ? 1.0f - t : 0.7f * std::exp(-(t - 0.3f) * 12.0f));
        float noise = hiss.Band(rng.Range(-1.0f, 1.0f), 1500.0f + 3000.0f * t, 2.0f);
        // The noise fades in during the fall and stays at full share for the rise.
        s[i] = env * (0.7f * tone + 0.5f * noise * (t < 0.3f ? t / 0.3f : 1.0f));
    }
    Declick(s, 0.002f, 0.02f);
    Normalise(s, 0.55f);
    return std::make_shared<AudioClip>("warp", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Puncture(uint64_t seed) {
    Random rng(seed);
    std::vector<float> s(Samples(0.22f), 0.0f);
    Svf burst;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The prick itself: two high tones with no simple ratio between them, almost gone after 50
        // ms.
        float tick = std::exp(-t * 90.0f) * (std::sin(kTwoPi * 3100.0f * t) + 0.6f * std::sin(kTwoPi * 4870.0f * t));
        // The air rushing out: noise that drops in pitch and crackles.
        float crackle = rng.Value() < 0.04f ? rng.Range(-1.0f, 1.0f) : 0.0f;
        // The centre falls from 2600 Hz to 840 Hz over the 0.22 s. It would pass zero at 0.325 s,
        // so a longer clip needs a gentler slope.
        float noise = burst.Band(rng.Range(-1.0f, 1.0f) + 3.0f * crackle, 2600.0f - 8000.0f * t, 1.2f);
        s[i] = 0.8f * tick + std::exp(-t * 18.0f) * std::min(1.0f, t / 0.004f) * noise;
    }
    Declick(s, 0.0005f, 0.02f);
    Normalise(s, 0.6f);
    return std::make_shared<AudioClip>("puncture", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Whoosh(uint64_t seed, float seconds, float fromHz, float peakHz, float toHz) {
    Random rng(seed);
    std::vector<float> s(Samples(seconds), 0.0f);
    // The frequencies are divided by one another below, so all three must be above zero.
    if (LengthOnly::Active()) return std::make_shared<AudioClip>("whoosh", kSampleRate, std::move(s));
    Svf a, b;
    for (size_t i = 0; i < s.size(); ++i) {
        float x = static_cast<float>(i) / static_cast<float>(s.size());
        // Exponential glide, fromHz -> peakHz over the first half, then peakHz -> toHz.
        float hz =
            x < 0.5f ? fromHz * std::pow(peakHz / fromHz, 2.0f * x) : peakHz * std::pow(toHz / peakHz, 2.0f * x - 1.0f);
        float noise = rng.Range(-1.0f, 1.0f);
        // Two band filters in series give a narrower band, so the moving centre is heard as a
        // pitch. For a glide from 500 to a peak of 2500 Hz it passes about 1118 Hz a quarter of
        // the way in.
        float v = b.Band(a.Band(noise, hz, 1.2f), hz, 1.2f);
        // A squared half sine: silent at both ends and loudest in the middle, where the glide
        // reaches peakHz.
        float env = std::pow(std::sin(kPi * x), 2.0f);
        s[i] = env * v;
    }
    Declick(s);
    Normalise(s, 0.6f);
    return std::make_shared<AudioClip>("whoosh", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::LevelComplete() {
    // Leaves room for the last note, which starts at 0.33 s and ends at 1.28 s; a longer one would
    // be cut off by AddBell().
    std::vector<float> s(Samples(1.3f), 0.0f);
    if (LengthOnly::Active()) return std::make_shared<AudioClip>("level_complete", kSampleRate, std::move(s));
    const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        AddBell(s, 0.11f * static_cast<float>(i), NoteHz(notes[i]), i == 3 ? 0.95f : 0.5f, 1.0f);
    // A quiet G4 below the final C6, starting together with it to give the ending some body.
    AddBell(s, 0.33f, NoteHz(79 - 12), 0.9f, 0.35f);
    Declick(s, 0.001f, 0.05f);
    Normalise(s, 0.8f);
    return std::make_shared<AudioClip>("level_complete", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Pickup() {
    std::vector<float> s(Samples(0.45f), 0.0f);
    if (LengthOnly::Active()) return std::make_shared<AudioClip>("pickup", kSampleRate, std::move(s));
    AddBell(s, 0.0f, NoteHz(83), 0.2f, 0.8f);    // B5
    // Ends at 0.07 + 0.38 = 0.45 s, exactly the length of the buffer.
    AddBell(s, 0.07f, NoteHz(88), 0.38f, 1.0f);  // E6
    Declick(s, 0.001f, 0.03f);
    Normalise(s, 0.7f);
    return std::make_shared<AudioClip>("pickup", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Click(uint64_t seed) {
    Random rng(seed);
    std::vector<float> s(Samples(0.03f), 0.0f);
    if (LengthOnly::Active()) return std::make_shared<AudioClip>("click", kSampleRate, std::move(s));
    Svf f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The tone decays to under a thousandth within the 30 ms, and the noise dies faster still,
        // so it colours only the onset.
        float tone = std::sin(kTwoPi * 1600.0f * t) * std::exp(-t * 260.0f);
        float noise = f.Band(rng.Range(-1.0f, 1.0f), 3500.0f, 1.5f) * std::exp(-t * 600.0f);
        s[i] = tone + 0.5f * noise;
    }
    // A fade-in longer than this 0.3 ms would soften the click.
    Declick(s, 0.0003f, 0.005f);
    Normalise(s, 0.5f);
    return std::make_shared<AudioClip>("click", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Fail() {
    std::vector<float> s(Samples(0.7f), 0.0f);
    if (LengthOnly::Active()) return std::make_shared<AudioClip>("fail", kSampleRate, std::move(s));
    auto tone = [&](float start, float hz, float length) {
        size_t s0 = Samples(start), n = Samples(length);
        Svf f;
        for (size_t i = 0; i < n && s0 + i < s.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            // The frequency is multiplied by t and not summed, so the pitch heard sinks by 8
            // percent at the end of the note, twice the factor written here.
            float slide = hz * (1.0f - 0.04f * t / length);
            // The arcsine of a sine is a triangle wave; 2 / pi scales it to the range -1 to 1. The
            // low-pass below rounds its corners.
            float tri = 2.0f / kPi * std::asin(std::sin(kTwoPi * slide * t));
            // The last factor fades the final 50 ms to zero, so a note ending inside the clip does
            // not click.
            float env = std::min(1.0f, t / 0.01f) * std::exp(-t * 3.0f) * std::min(1.0f, (length - t) / 0.05f);
            s[s0 + i] += env * f.Low(tri, 1800.0f);
        }
    };
    tone(0.0f, NoteHz(67), 0.25f);   // G4
    // Starts 30 ms before the first note ends, so the two join without a gap.
    tone(0.22f, NoteHz(63), 0.45f);  // E flat 4
    Declick(s, 0.001f, 0.02f);
    Normalise(s, 0.6f);
    return std::make_shared<AudioClip>("fail", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Fireworks(uint64_t seed) {
    Random rng(seed);
    std::vector<float> s(Samples(1.4f), 0.0f);
    if (LengthOnly::Active()) return std::make_shared<AudioClip>("fireworks", kSampleRate, std::move(s));
    // The burst: a low, quickly decaying thump.
    Svf thump;
    // Needs no check against the buffer's end, as the thump's 0.25 s lie well within the 1.4 s.
    for (size_t i = 0; i < Samples(0.25f); ++i) {
        float t = static_cast<float>(i) / kRate;
        s[i] += 0.9f * std::exp(-t * 18.0f) *
                (std::sin(kTwoPi * 70.0f * t) + 0.5f * thump.Low(rng.Range(-1.0f, 1.0f), 400.0f));
    }
    // Crackles: tiny bright clicks, thinning out and getting quieter.
    for (int c = 0; c < 160; ++c) {
        // The exponent crowds the crackles towards the start: a draw of 0.5 gives about 0.5 s,
        // where an even spread would give 0.7 s.
        float t0 = 0.1f + 1.2f * std::pow(rng.Value(), 1.6f);
        // The factor falls from 1 for a crackle at 0.1 s to 0 for one at 1.3 s.
        float amp = rng.Range(0.2f, 0.6f) * (1.3f - t0) / 1.2f;
        size_t at = Samples(t0), len = Samples(rng.Range(0.002f, 0.006f));
        Svf f;
        float hz = rng.Range(2500.0f, 7000.0f);
        for (size_t i = 0; i < len && at + i < s.size(); ++i)
            s[at + i] +=
                amp * Hann(static_cast<float>(i) / static_cast<float>(len)) * f.Band(rng.Range(-1.0f, 1.0f), hz, 2.0f);
    }
    Declick(s, 0.001f, 0.05f);
    Normalise(s, 0.7f);
    return std::make_shared<AudioClip>("fireworks", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Crack(uint64_t seed) {
    // A wooden snap: a sharp broadband crack, then splinters and a short hollow knock.
    Random rng(seed);
    std::vector<float> s(Samples(0.45f), 0.0f);
    Svf crack, knock;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The snap: a wide band that is practically over within 0.1 s.
        float burst = crack.Band(rng.Range(-1.0f, 1.0f), 2600.0f, 1.2f) * std::exp(-t * 60.0f);
        // The high q makes the noise ring around 380 Hz, which gives the hollow tone; it fades
        // more slowly than the snap.
        float body = knock.Band(rng.Range(-1.0f, 1.0f), 380.0f, 6.0f) * std::exp(-t * 18.0f);
        s[i] = 1.6f * burst + 2.5f * body;
    }
    for (int k = 0; k < 9; ++k) {
        // Splinters begin after the snap, from 0.03 s on. The latest ends by 0.312 s, inside the
        // clip.
        size_t at = Samples(rng.Range(0.03f, 0.3f));
        float amp = rng.Range(0.2f, 0.6f);
        Svf f;
        float hz = rng.Range(1500.0f, 4000.0f);
        for (size_t i = 0; i < Samples(0.012f) && at + i < s.size(); ++i)
            s[at + i] += amp * f.Band(rng.Range(-1.0f, 1.0f), hz, 2.0f) * (1.0f - static_cast<float>(i) / Samples(0.012f));
    }
    Declick(s, 0.0005f, 0.02f);
    Normalise(s, 0.8f);
    return std::make_shared<AudioClip>("crack", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Knock(uint64_t seed) {
    // A heavy iron ball knocked: a low thud with a dull, short ring.
    Random rng(seed);
    std::vector<float> s(Samples(0.35f), 0.0f);
    Svf f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Drops quickly from 155 Hz and settles at 95 Hz, which gives the blow its weight.
        float thud = std::sin(kTwoPi * (95.0f + 60.0f * std::exp(-t * 40.0f)) * t) * std::exp(-t * 14.0f);
        // 613 and 1471 Hz stand in no whole-number ratio, so the ring sounds like metal and not
        // like a note.
        float ring = (std::sin(kTwoPi * 613.0f * t) + 0.6f * std::sin(kTwoPi * 1471.0f * t)) * std::exp(-t * 22.0f);
        float tick = f.Band(rng.Range(-1.0f, 1.0f), 1800.0f, 1.0f) * std::exp(-t * 200.0f);
        s[i] = thud + 0.25f * ring + 0.8f * tick;
    }
    Declick(s, 0.0005f, 0.02f);
    Normalise(s, 0.8f);
    return std::make_shared<AudioClip>("knock", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Hiss(uint64_t seed, float seconds) {
    // A burning fuse: bright hiss that sputters, with pops here and there.
    Random rng(seed);
    std::vector<float> s(Samples(seconds), 0.0f);
    Svf f;
    float sputter = 1.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Draws a new loudness every 400 samples, the first at i = 0, so the initial value of
        // sputter is never heard.
        if (i % 400 == 0) sputter = rng.Range(0.35f, 1.0f);
        // The centre sways between 3700 and 6700 Hz about 1.4 times a second, within the filter's
        // own cap.
        float hiss = f.Band(rng.Range(-1.0f, 1.0f), 5200.0f + 1500.0f * std::sin(t * 9.0f), 0.9f);
        float pop = rng.Value() < 0.0006f ? rng.Range(-1.0f, 1.0f) * 3.0f : 0.0f;
        // Pops are added after the filter, so each stays a single sharp sample. They can be the
        // loudest samples, in which case they set how far Normalise() scales the hiss.
        s[i] = hiss * sputter + pop;
    }
    Declick(s, 0.01f, 0.05f);
    Normalise(s, 0.5f);
    return std::make_shared<AudioClip>("hiss", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::GrindLoop(uint64_t seed) {
    // A drill bit boring sand: a buzzing motor note over gritty noise. The note's partials make
    // whole cycles in the loop, and the grit's tail is faded into its head, so the seam is smooth.
    Random rng(seed);
    // The extra 50 ms of grit past the loop's end is the material for the crossfade.
    size_t n = Samples(1.0f), fade = Samples(0.05f);
    std::vector<float> grit(n + fade, 0.0f);
    Svf f;
    for (float& g : grit) g = f.Band(rng.Range(-1.0f, 1.0f), 2200.0f, 1.5f);
    for (size_t i = 0; i < fade; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 the sample is grit[n], the natural successor of grit[n - 1] at the loop's end.
        // By the end of the fade the head is back to its own noise.
        grit[i] = grit[i] * w + grit[n + i] * (1.0f - w);
    }
    std::vector<float> s(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float buzz = 0.0f;
        // Amplitudes of 1/h approximate a sawtooth, hence the buzz. The partials of 140 Hz and the
        // 12 and 24 Hz modulations must stay whole numbers of Hz, because the loop lasts one
        // second.
        for (int h = 1; h <= 6; ++h) buzz += std::sin(kTwoPi * 140.0f * static_cast<float>(h) * t) / static_cast<float>(h);
        float wobble = 0.75f + 0.25f * std::sin(kTwoPi * 12.0f * t);
        s[i] = 0.45f * buzz * wobble + 0.9f * grit[i] * (0.6f + 0.4f * std::sin(kTwoPi * 24.0f * t));
    }
    Normalise(s, 0.45f);
    return std::make_shared<AudioClip>("grind_loop", kSampleRate, std::move(s), true);
}

std::shared_ptr<AudioClip> Synth::Gulp(uint64_t seed) {
    // A pit pulling a ball in: a low falling swirl.
    Random rng(seed);
    std::vector<float> s(Samples(0.55f), 0.0f);
    Svf f;
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        float x = static_cast<float>(i) / static_cast<float>(s.size());
        // Falls from 420 Hz to about 69 Hz over the clip.
        float hz = 420.0f * std::exp(-x * 1.8f);
        phase += kTwoPi * hz / kRate;
        // The noise band sinks along with the tone, from 1200 to 300 Hz.
        float swirl = f.Band(rng.Range(-1.0f, 1.0f), 300.0f + 900.0f * (1.0f - x), 3.0f);
        float env = std::min(1.0f, x / 0.1f) * (1.0f - x);
        // The wobble counts in x, not seconds: 18 swings per clip, about 33 a second at this
        // length.
        s[i] = env * (std::sin(phase) * (0.7f + 0.3f * std::sin(kTwoPi * 18.0f * x)) + 1.5f * swirl);
    }
    Declick(s, 0.002f, 0.03f);
    Normalise(s, 0.7f);
    return std::make_shared<AudioClip>("gulp", kSampleRate, std::move(s));
}

std::shared_ptr<AudioClip> Synth::Crunch(uint64_t seed) {
    // A ball ground up by the pit: a rapid burst of hard clicks over a grinding rasp.
    Random rng(seed);
    std::vector<float> s(Samples(0.4f), 0.0f);
    Svf rasp;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // A gate at 55 Hz: the rasp is at full level for about 30 percent of each cycle and at a
        // quarter for the rest, like teeth biting.
        float teeth = std::sin(kTwoPi * 55.0f * t) > 0.6f ? 1.0f : 0.25f;
        s[i] = rasp.Band(rng.Range(-1.0f, 1.0f), 900.0f, 2.5f) * teeth * std::exp(-t * 7.0f);
    }
    for (int k = 0; k < 14; ++k) {
        // All the clicks start in the first 0.25 s, while the rasp is still loud.
        size_t at = Samples(rng.Range(0.0f, 0.25f));
        float hz = rng.Range(2500.0f, 5000.0f);
        // Each click is a 4 ms sine that starts from zero and fades out linearly, so it adds no
        // step of its own.
        for (size_t i = 0; i < Samples(0.004f) && at + i < s.size(); ++i)
            s[at + i] += 0.9f * std::sin(kTwoPi * hz * static_cast<float>(i) / kRate) * (1.0f - static_cast<float>(i) / Samples(0.004f));
    }
    Declick(s, 0.0005f, 0.03f);
    Normalise(s, 0.75f);
    return std::make_shared<AudioClip>("crunch", kSampleRate, std::move(s));
}

}  // namespace df
