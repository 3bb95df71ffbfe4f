/*
 * Holds mono float samples, either given up front or produced by a maker function on first need,
 * and converts them to and from 16-bit PCM and WAV files. A lazy clip has two stages: Measure
 * learns its length, rate and loop flag, and Ensure stores the samples. Const methods trigger
 * both, so the cached members are mutable, and code that reads a member directly must first call
 * an accessor that fills it. WAV writing and reading both go through the 16-bit conversions.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Synth.h"

namespace df {

// A rate of zero or less becomes 44100, which keeps the division in Duration valid.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loopable)
    : _name(std::move(name)),
      _sampleRate(sampleRate > 0 ? sampleRate : 44100),
      _samples(std::move(samples)),
      _loopable(loopable) {}

AudioClip::AudioClip(std::string name, std::function<std::shared_ptr<AudioClip>()> make)
    : _name(std::move(name)), _sampleRate(44100), _loopable(false), _make(std::move(make)) {}

// Runs under call_once from Ensure. If the maker returns null the clip stays empty but still
// counts as full, so it reports zero samples from then on.
void AudioClip::Make() const {
    std::shared_ptr<AudioClip> made = _make ? _make() : nullptr;
    if (made) {
        _sampleRate = made->SampleRate();
        _loopable = made->Loopable();
        _samples = made->Samples();
    }
    _full = true;
}

void AudioClip::MeasureNow() const {
    std::shared_ptr<AudioClip> made;
    {
        // The guard covers only the maker call; the inner block ends it before the result is read.
        Synth::LengthOnly lengthOnly;
        made = _make();
    }
    // Set before the null test, so a maker that returned nothing is not measured again; the count
    // then stays 0.
    _measured = true;
    if (!made) return;
    _measuredCount = made->SampleCount();
    _sampleRate = made->SampleRate();
    _loopable = made->Loopable();
}

AudioClip::~AudioClip() {
    // The device may hold an uploaded copy of this clip.
    if (AudioDevice* d = AudioDevice::IfOpen()) d->ReleaseClip(this);
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, int sampleRate, const std::vector<int16_t>& pcm,
                                                bool loopable) {
    std::vector<float> s(pcm.size());
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 lands just under 1.
    for (size_t i = 0; i < pcm.size(); ++i) s[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(s), loopable);
}

float AudioClip::Duration() const { return static_cast<float>(SampleCount()) / static_cast<float>(SampleRate()); }

float AudioClip::Peak() const {
    float p = 0.0f;
    for (float s : Samples()) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::Rms() const {
    // Calling Samples() first fills a lazy clip, which is what allows the direct use of _samples
    // below. It also avoids dividing by zero.
    if (Samples().empty()) return 0.0f;
    double sum = 0.0;
    for (float s : _samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(_samples.size())));
}

std::vector<int16_t> AudioClip::ToPcm16() const {
    const std::vector<float>& samples = Samples();
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < _samples.size(); ++i) {
        // Clamping keeps the result within int16_t. The scale is 32767, not the 32768 used for
        // reading, so 1.0 fits; as a result 32767 comes back from a round trip as 32766.
        float v = std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f;
        out[i] = static_cast<int16_t>(std::lround(v));
    }
    return out;
}

namespace {
// WAV numbers are little-endian; shifting writes them that way on any host. 44100 (0xAC44) becomes
// the bytes 44 AC 00 00.
void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& b, uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
}
uint32_t Get32(const std::string& b, size_t at) {
    uint32_t v = 0;
    // The cast to uint8_t stops bytes of 0x80 and above from being sign-extended into the higher
    // bits.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}
uint16_t Get16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
}  // namespace

bool AudioClip::WriteWav(const std::string& path, std::string* error) const {
    // This must come before _sampleRate is read below: for a lazy clip it runs the maker, which
    // sets the real rate.
    std::vector<int16_t> pcm = ToPcm16();
    auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string b;
    b.reserve(44 + dataBytes);
    b += "RIFF";
    // The RIFF size leaves out its own first 8 bytes of the 44-byte header. For 100 samples
    // dataBytes is 200, this field is 236 and the file has 244 bytes.
    Put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, static_cast<uint32_t>(_sampleRate));
    Put32(b, static_cast<uint32_t>(_sampleRate) * 2);
    Put16(b, 2);
    Put16(b, 16);
    b += "data";
    Put32(b, dataBytes);
    for (int16_t s : pcm) Put16(b, static_cast<uint16_t>(s));
    std::ofstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = "cannot open '" + path + "' for writing";
        return false;
    }
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
    if (!f) {
        if (error) *error = "write to '" + path + "' failed";
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> AudioClip::ReadWav(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        if (error) *error = "'" + path + "': " + why;
        return nullptr;
    };
    std::ifstream f(path, std::ios::binary);
    if (!f) return fail("cannot open");
    std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return fail("not a WAV file");
    int rate = 0, channels = 0, bits = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t size = Get32(b, at + 4);
        size_t body = at + 8;
        // The loop condition guarantees body <= b.size(), so this subtraction cannot wrap, whereas
        // body + size might on a 32-bit size_t.
        if (size > b.size() - body) return fail("chunk '" + id + "' runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return fail("short fmt chunk");
            if (Get16(b, body) != 1) return fail("only PCM is supported");
            channels = Get16(b, body + 2);
            rate = static_cast<int>(Get32(b, body + 4));
            bits = Get16(b, body + 14);
        } else if (id == "data") {
            // bits is still 0 if no fmt chunk has been seen, so this also rejects data that comes
            // before its format.
            if (bits != 16 || channels < 1 || rate <= 0)
                return fail("only 16-bit PCM with a fmt chunk first is supported");
            // One frame holds a sample per channel: 400 bytes of stereo make 100 frames. A
            // trailing partial frame is dropped, and the loop takes the first channel of each
            // frame.
            size_t frames = size / (2u * static_cast<size_t>(channels));
            std::vector<int16_t> pcm(frames);
            for (size_t i = 0; i < frames; ++i)
                pcm[i] = static_cast<int16_t>(Get16(b, body + i * 2u * static_cast<size_t>(channels)));
            return FromPcm16(path, rate, pcm);
        }
        // Chunks are padded to an even length that the size field does not count, so a size of 5
        // advances by 6.
        at = body + size + (size & 1u);
    }
    return fail("no data chunk");
}

}  // namespace df
