/*
 * Checks the synthesised sounds as data, with no audio device: when a lazy clip is made, whether
 * loops join up, whether levels and ends are in range, and whether WAV files survive a round trip.
 * Most tests walk SoundLibrary::Names(), so a newly listed sound is held to the same limits
 * without a new test. The seam check is a helper of this test code, so it gets its own test on
 * sine waves with known faults.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/Synth.h"

namespace df {
namespace {

// Mean absolute first and second differences of a signal read as a loop.
float MeanDiff(const std::vector<float>& s, int order) {
    // Starting at 2 gives both orders the same n - 2 terms; the signal needs at least three
    // samples. The step from the last sample to the first is not in the sum, so SeamIsSmooth can
    // measure the seam against the inside alone.
    double sum = 0.0;
    size_t n = s.size();
    for (size_t i = 2; i < n; ++i)
        sum += order == 1 ? std::fabs(s[i] - s[i - 1]) : std::fabs(s[i] - 2.0f * s[i - 1] + s[i - 2]);
    return static_cast<float>(sum / static_cast<double>(n - 2));
}

// Across the seam the signal neither jumps nor bends more than it does anywhere inside.
bool SeamIsSmooth(const AudioClip& clip) {
    // In a loop s[0] follows s[n - 1]. One bend is centred on the last sample and the other on the
    // first, because a kink may show in just one of them. The limit is four times the mean since a
    // smooth wave also exceeds its mean in places: a sine's steepest step is about 1.6 times its
    // average one.
    const auto& s = clip.Samples();
    size_t n = s.size();
    float step = std::fabs(s[0] - s[n - 1]);
    float bendEnd = std::fabs(s[0] - 2.0f * s[n - 1] + s[n - 2]);
    float bendStart = std::fabs(s[1] - 2.0f * s[0] + s[n - 1]);
    float limitStep = 4.0f * MeanDiff(s, 1), limitBend = 4.0f * MeanDiff(s, 2);
    return step <= limitStep && bendEnd <= limitBend && bendStart <= limitBend;
}

// Exactly one second, so a whole number of hertz gives whole cycles and a clean loop.
std::vector<float> Sine(float hz) {
    std::vector<float> s(44100);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / 44100.0f);
    return s;
}

TEST(SoundLibraryTest, ALazyClipIsMadeOnceWhenFirstMeasuredOrPlayed) {
    int made = 0;
    AudioClip lazy("beep", [&made] {
        ++made;
        // 4000 samples at 8000 a second make the 0.5 s expected below. The inner name "raw" does
        // not show: the lazy clip keeps its own.
        return std::make_shared<AudioClip>("raw", 8000, std::vector<float>(4000, 0.5f), true);
    });
    EXPECT_EQ(lazy.Name(), "beep");
    EXPECT_EQ(made, 0) << "the name costs nothing";
    EXPECT_FLOAT_EQ(lazy.Duration(), 0.5f);
    EXPECT_EQ(lazy.SampleRate(), 8000);
    EXPECT_TRUE(lazy.Loopable());
    EXPECT_EQ(made, 1) << "measured once, in a length-only run";
    // Peak needs real samples and so causes the second run. ToPcm16 and the later Duration reuse
    // its result.
    EXPECT_FLOAT_EQ(lazy.Peak(), 0.5f);
    EXPECT_EQ(lazy.ToPcm16().size(), 4000u);
    EXPECT_FLOAT_EQ(lazy.Duration(), 0.5f);
    EXPECT_EQ(made, 2) << "and made once, when the samples were asked for";

    // The library hands out such clips: the same samples as synthesising at once, and a
    // length known before the samples (measured without synthesis) that they then match.
    auto clip = SoundLibrary::Get("pop");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "pop");
    // The seed has to be the one the library uses for "pop", or the samples differ.
    auto direct = Synth::Pop(31);
    EXPECT_EQ(clip->Samples(), direct->Samples());
    for (const std::string& name : SoundLibrary::Names()) {
        auto c = SoundLibrary::Get(name);
        ASSERT_NE(c, nullptr) << name;
        // Length, duration and loop flag are read before Samples(), which makes the clip. Read
        // afterwards, they could no longer show a wrong measurement.
        const size_t measured = c->SampleCount();
        const float duration = c->Duration();
        const bool loop = c->Loopable();
        EXPECT_GT(measured, 0u) << name;
        EXPECT_EQ(c->Samples().size(), measured) << name;
        EXPECT_EQ(c->Duration(), duration) << name;
        EXPECT_EQ(c->Loopable(), loop) << name;
        EXPECT_GT(c->Peak(), 0.05f) << name << " is not silent once made";
    }
    {
        // While this object lives, generators return clips of the right length with no sound in
        // them, hence the peak of 0. The block ends its life before the last check, which shows
        // that normal synthesis is back.
        Synth::LengthOnly lengthOnly;
        auto dry = Synth::LevelComplete();
        EXPECT_EQ(dry->SampleCount(), Synth::LevelComplete()->SampleCount());
        EXPECT_EQ(dry->Peak(), 0.0f);
    }
    EXPECT_GT(Synth::LevelComplete()->Peak(), 0.05f);
}

TEST(SoundLibraryTest, SeamCheckCatchesALoopCutMidCycle) {
    // Over one second, 55.25 Hz stops a quarter cycle short (a jump), 55.5 Hz half a cycle short
    // (no jump, but the wave turns back sharply); 55 Hz fits.
    EXPECT_FALSE(SeamIsSmooth(AudioClip("jump", 44100, Sine(55.25f), true)));
    // Here the last sample is about 0.004 and the first is 0, an ordinary step for this wave. But
    // the wave falls to 0 and then rises again, a bend of about 0.008 at the first sample, far
    // more than inside, so bendStart catches it.
    EXPECT_FALSE(SeamIsSmooth(AudioClip("kink", 44100, Sine(55.5f), true)));
    EXPECT_TRUE(SeamIsSmooth(AudioClip("fits", 44100, Sine(55.0f), true)));
}

TEST(SoundLibraryTest, EverySoundIsAudibleUnclippedAndCleanAtItsEnds) {
    ASSERT_GE(SoundLibrary::Names().size(), 30u);
    for (const auto& name : SoundLibrary::Names()) {
        SCOPED_TRACE(name);
        auto clip = SoundLibrary::Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Duration(), 0.01f);
        EXPECT_LE(clip->Peak(), 1.0f);
        EXPECT_GE(clip->Peak(), 0.3f);
        // The mean level is checked as well as the peak, since a single spike in near silence
        // would pass the peak test.
        EXPECT_GT(clip->Rms(), 0.02f);
        const auto& s = clip->Samples();
        if (clip->Loopable()) {
            EXPECT_TRUE(SeamIsSmooth(*clip));
        } else {
            // A one-off sound starts from and returns to silence, so it must be near 0 at both
            // ends or it clicks. A loop may start at any level as long as its seam is smooth.
            EXPECT_LT(std::fabs(s.front()), 0.01f);
            EXPECT_LT(std::fabs(s.back()), 0.01f);
        }
    }
    EXPECT_TRUE(SoundLibrary::Get("dig_loop")->Loopable());
    EXPECT_TRUE(SoundLibrary::Get("engine_loop")->Loopable());
    // Compares pointers: both calls hand out the same clip object.
    EXPECT_EQ(SoundLibrary::Get("dig_loop"), SoundLibrary::Get("dig_loop"));  // made once
}

TEST(SoundLibraryTest, GeneratorsAreDeterministicAndSeedsMakeVariants) {
    auto a = Synth::Impact(5, 1000.0f), b = Synth::Impact(5, 1000.0f), c = Synth::Impact(6, 1000.0f);
    EXPECT_EQ(a->Samples(), b->Samples());
    // Just the seed differs, so the seed alone must change the samples.
    EXPECT_NE(a->Samples(), c->Samples());
}

TEST(SoundLibraryTest, WavRoundTripAndBadFiles) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("dunefall_wav_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto clip = SoundLibrary::Get("pickup");
    std::string path = (dir / "pickup.wav").string();
    std::string error;
    ASSERT_TRUE(clip->WriteWav(path, &error)) << error;
    auto back = AudioClip::ReadWav(path, &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->SampleRate(), clip->SampleRate());
    // Must stop the test on a mismatch, as the loop below indexes both clips by this count.
    ASSERT_EQ(back->SampleCount(), clip->SampleCount());
    for (size_t i = 0; i < clip->SampleCount(); i += 97)
        EXPECT_NEAR(back->Samples()[i], clip->Samples()[i], 1.0f / 16000.0f);

    std::string junk = (dir / "junk.wav").string();
    if (FILE* f = std::fopen(junk.c_str(), "wb")) {
        std::fputs("RIFF\x10\0\0\0WAVEdata\xff\xff\xff\x7f", f);
        std::fclose(f);
    }
    EXPECT_EQ(AudioClip::ReadWav(junk, &error), nullptr);
    EXPECT_NE(error.find("junk.wav"), std::string::npos);
    EXPECT_EQ(AudioClip::ReadWav((dir / "missing.wav").string(), &error), nullptr);
    // WriteWav reports failure when the folder does not exist; it does not create it.
    EXPECT_FALSE(clip->WriteWav((dir / "no" / "such" / "dir.wav").string(), &error));

    ASSERT_TRUE(SoundLibrary::ExportWavs(dir.string(), &error)) << error;
    EXPECT_TRUE(fs::exists(dir / "dig_loop.wav"));
    EXPECT_TRUE(fs::exists(dir / "fireworks.wav"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace df
