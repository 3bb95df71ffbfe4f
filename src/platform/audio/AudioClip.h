#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace df {

/// A mono sound: float PCM samples in [-1, 1] at a sample rate (Hz).
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loopable = false);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// A clip from signed 16-bit samples.
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, int sampleRate, const std::vector<int16_t>& pcm,
                                                bool loopable = false);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    const std::vector<float>& Samples() const { return _samples; }
    size_t SampleCount() const { return _samples.size(); }
    /// Length in seconds at pitch 1.
    float Duration() const;
    /// Made to be played with loop on: its end runs into its start without a step.
    bool Loopable() const { return _loopable; }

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
    std::string _name;
    int _sampleRate;
    std::vector<float> _samples;
    bool _loopable;
};

}  // namespace df
