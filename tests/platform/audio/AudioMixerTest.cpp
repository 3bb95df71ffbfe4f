/*
 * Checks the mixer's arithmetic with no sound device: decibels to gain and back, then group levels
 * built from the current snapshot, a timed blend towards it and the SfxVolume parameter. Each test
 * builds its own AudioMixer, so no level carries over. Time moves when a test calls Advance, which
 * lets a blend be stopped and read at an exact point.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace df {
namespace {

TEST(AudioMixerTest, DbToGainMapping) {
    struct Case {
        float db;
        float gain;
    };
    const Case cases[] = {{0.0f, 1.0f},         {-6.0206f, 0.5f}, {-12.0f, 0.2512f}, {-20.0f, 0.1f},
                          {-79.9f, 1.0116e-4f}, {-80.0f, 0.0f},   {-120.0f, 0.0f},   {6.0206f, 2.0f}};
    for (const auto& c : cases) {
        // The tolerance scales with the gain: at -79.9 dB it is about 2e-7, so a result cut to 0
        // too early fails. At -80 dB just 1e-7 is left, so the unclamped 1e-4 fails too.
        EXPECT_NEAR(AudioMixer::DbToGain(c.db), c.gain, c.gain * 1e-3f + 1e-7f) << c.db << " dB";
        // -80 and -120 dB both give gain 0, so a zero gain has no single level to convert back to.
        if (c.gain > 0.0f) {
            EXPECT_NEAR(AudioMixer::GainToDb(c.gain), c.db, 1e-2f);
        }
    }
    EXPECT_EQ(AudioMixer::GainToDb(0.0f), AudioMixer::kSilentDb);
}

TEST(AudioMixerTest, SnapshotsSetGroupLevels) {
    AudioMixer m;
    EXPECT_EQ(m.CurrentSnapshot(), "Normal");
    EXPECT_FLOAT_EQ(m.GroupDb(MixerGroup::Sfx), 0.0f);
    EXPECT_FLOAT_EQ(m.GroupDb(MixerGroup::Music), 0.0f);

    // A blend time of 0 puts the new levels in force at once, with no Advance.
    ASSERT_TRUE(m.TransitionToSnapshot("BehindUi", 0.0f));
    EXPECT_FLOAT_EQ(m.GroupDb(MixerGroup::Sfx), -12.0f);
    EXPECT_LT(m.GroupDb(MixerGroup::Music), 0.0f);
    EXPECT_NEAR(m.GroupGain(MixerGroup::Sfx), 0.2512f, 1e-3f);

    LogCapture cap;
    EXPECT_FALSE(m.TransitionToSnapshot("Underwater", 1.0f));
    EXPECT_EQ(cap.Count(LogLevel::Warning, "Underwater"), 1);
    EXPECT_EQ(m.CurrentSnapshot(), "BehindUi");  // an unknown name changes nothing
}

TEST(AudioMixerTest, TransitionBlendsOverItsTimeAndRestartsFromWhereItIs) {
    AudioMixer m;
    m.TransitionToSnapshot("BehindUi", 0.5f);
    EXPECT_FLOAT_EQ(m.GroupDb(MixerGroup::Sfx), 0.0f);
    m.Advance(0.25f);
    // The blend is linear in decibels: half of 0 to -12 is -6. Blending gains instead would give
    // about 0.63, or -4 dB.
    EXPECT_NEAR(m.GroupDb(MixerGroup::Sfx), -6.0f, 1e-4f);
    EXPECT_TRUE(m.IsTransitioning());
    m.Advance(0.25f);
    EXPECT_NEAR(m.GroupDb(MixerGroup::Sfx), -12.0f, 1e-4f);
    m.Advance(1.0f);  // stays at the target
    EXPECT_NEAR(m.GroupDb(MixerGroup::Sfx), -12.0f, 1e-4f);
    EXPECT_FALSE(m.IsTransitioning());

    // Back to Normal, interrupted half way: the new blend starts at -6 dB, not at -12.
    m.TransitionToSnapshot("Normal", 1.0f);
    m.Advance(0.5f);
    m.TransitionToSnapshot("BehindUi", 1.0f);
    EXPECT_NEAR(m.GroupDb(MixerGroup::Sfx), -6.0f, 1e-4f);
    // Half of the way from -6 to -12 dB is -9.
    m.Advance(0.5f);
    EXPECT_NEAR(m.GroupDb(MixerGroup::Sfx), -9.0f, 1e-4f);
}

TEST(AudioMixerTest, SfxVolumeParameterAddsToTheSnapshotAndSilencesAtMinus80) {
    AudioMixer m;
    // Starts at 1 so that reading 0 proves GetFloat wrote to it.
    float v = 1.0f;
    ASSERT_TRUE(m.GetFloat("SfxVolume", v));
    EXPECT_EQ(v, 0.0f);

    ASSERT_TRUE(m.SetFloat("SfxVolume", -6.0f));
    m.TransitionToSnapshot("BehindUi", 0.0f);
    // Levels add in decibels: -12 from the snapshot and -6 from the parameter.
    EXPECT_NEAR(m.GroupDb(MixerGroup::Sfx), -18.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m.GroupDb(MixerGroup::Music), AudioMixer::kBehindUiMusicDb);  // music not touched

    m.SetFloat("SfxVolume", -80.0f);
    EXPECT_EQ(m.GroupGain(MixerGroup::Sfx), 0.0f);
    m.TransitionToSnapshot("Normal", 0.0f);
    EXPECT_EQ(m.GroupGain(MixerGroup::Sfx), 0.0f);  // off stays off in every snapshot
    ASSERT_TRUE(m.GetFloat("SfxVolume", v));
    EXPECT_EQ(v, -80.0f);

    m.SetFloat("SfxVolume", -500.0f);  // clamped
    m.GetFloat("SfxVolume", v);
    EXPECT_EQ(v, -80.0f);

    LogCapture cap;
    // The failed write and the failed read share one warning for the unknown name.
    EXPECT_FALSE(m.SetFloat("Volume", 0.0f));
    EXPECT_FALSE(m.GetFloat("Volume", v));
    EXPECT_EQ(cap.Count(LogLevel::Warning, "Volume"), 1);
}

}  // namespace
}  // namespace df
