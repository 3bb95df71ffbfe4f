#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace df {

/// A mono sound: float PCM samples in [-1, 1] at a sample rate (Hz).
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loopable = false);
    /// A clip whose samples are made by make (rate, samples and loop flag taken from its result)
    /// the first time anything but the name is asked for: a sound that is never played costs
    /// nothing.
    AudioClip(std::string name, std::function<std::shared_ptr<AudioClip>()> make);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// A clip from signed 16-bit samples.
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, int sampleRate, const std::vector<int16_t>& pcm,
                                                bool loopable = false);

    const std::string& Name() const { return _name; }
    int SampleRate() const {
        Measure();
        return _sampleRate;
    }
    const std::vector<float>& Samples() const {
        Ensure();
        return _samples;
    }
    /// For a lazy clip not yet made, its length comes from a run of its maker that skips the
    /// samples (Synth::LengthOnly): keeping time, as the silent backend does, makes nothing.
    size_t SampleCount() const {
        Measure();
        return (!_make || _full) ? _samples.size() : _measuredCount;
    }
    /// Length in seconds at pitch 1.
    float Duration() const;
    /// Made to be played with loop on: its end runs into its start without a step.
    bool Loopable() const {
        Measure();
        return _loopable;
    }

    /// Largest absolute sample value.
    float Peak() const;
    /// Root mean square of the samples.
    float Rms() const;
    /// Samples as signed 16-bit, clamped.
    std::vector<int16_t> ToPcm16() const;

    /// Writes a 16-bit mono WAV file; false (and the reason in error) on failure.
    bool WriteWav(const std::string& path, std::string* error = nullptr) const;
    /// Reads a 16-bit PCM WAV file (mono, or the first channel); nullptr and a reason on failure.
    static std::shared_ptr<AudioClip> ReadWav(const std::string& path, std::string* error = nullptr);

private:
    void Ensure() const {
        if (_make) std::call_once(_made, [this] { Make(); });
    }
    void Measure() const {
        if (_make && !_full && !_measured) MeasureNow();
    }
    void Make() const;
    void MeasureNow() const;

    std::string _name;
    // Filled by _make on first use when the clip is made lazily.
    mutable int _sampleRate;
    mutable std::vector<float> _samples;
    mutable bool _loopable;
    std::function<std::shared_ptr<AudioClip>()> _make;
    mutable std::once_flag _made;
    mutable bool _full = false;      // _samples hold the made clip
    mutable bool _measured = false;  // _measuredCount, _sampleRate and _loopable are known
    mutable size_t _measuredCount = 0;
};

}  // namespace df
