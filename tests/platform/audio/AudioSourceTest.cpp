/*
 * Runs AudioSource against the silent backend, and in the last test against OpenAL with its null
 * output, to check play time, voice counts, gain and clean-up. Time reaches a source in two ways:
 * scene.Frame drives the whole scene, mixer blend included, while src->Advance moves one source by
 * an exact step. The device and the main mixer are shared by the whole process, so the fixture
 * puts both back around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace df {
namespace {

// At 1000 samples a second one sample lasts a millisecond, so Tone(0.3f) holds 300 samples and
// expected times are easy to work out.
std::shared_ptr<AudioClip> Tone(float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 1000.0f), 0.25f);
    return std::make_shared<AudioClip>("tone", 1000, std::move(s));
}

// Silence is forced before a test plays anything, and Shutdown in TearDown makes the next test
// open its own device. The scene is a member, so it is destroyed after TearDown: sources still in
// it must cope with a device that is already shut down. The log capture is declared first and so
// outlives the scene.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice::ForceSilent(true);
        AudioMixer::Main().Reset();
    }
    void TearDown() override {
        AudioMixer::Main().Reset();
        AudioDevice::ForceSilent(false);
        AudioDevice::Shutdown();
    }
    LogCapture cap;
    Scene scene;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthAtItsPitch) {
    AudioSource* src = scene.CreateObject("src")->AddComponent<AudioSource>();
    src->SetClip(Tone(1.0f));
    src->SetPitch(2.0f);  // twice as fast: half a second
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    for (int i = 0; i < 24; ++i) scene.Frame(0.02f);  // 0.48 s
    EXPECT_TRUE(src->IsPlaying());
    // 24 frames of 0.02 s at pitch 2 reach 0.96 s of the clip. One frame is worth 0.04 s of clip
    // time, so the 0.03 tolerance still notices a missing frame. The next 0.04 s leads to 1.04,
    // past the end.
    EXPECT_NEAR(src->Time(), 0.96f, 0.03f);
    scene.Frame(0.04f);
    EXPECT_FALSE(src->IsPlaying());

    // Real time: a paused game (time scale 0) does not hold sound back.
    scene.GetTime().SetTimeScale(0.0f);
    src->SetPitch(1.0f);
    src->Play();
    // 1.2 s of frames outlast the 1 s clip at pitch 1.
    for (int i = 0; i < 60; ++i) scene.Frame(0.02f);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, LoopPauseAndStop) {
    AudioSource* src = scene.CreateObject("src")->AddComponent<AudioSource>();
    src->SetClip(Tone(0.1f));
    src->SetLoop(true);
    src->Play();
    src->Advance(0.35f);
    EXPECT_TRUE(src->IsPlaying());
    // 0.35 s is three rounds of the 0.1 s clip plus 0.05 s.
    EXPECT_NEAR(src->Time(), 0.05f, 1e-3f);

    src->Pause();
    EXPECT_FALSE(src->IsPlaying());
    src->Advance(1.0f);
    EXPECT_NEAR(src->Time(), 0.05f, 1e-3f);
    src->UnPause();
    EXPECT_TRUE(src->IsPlaying());
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());
    // Stop rewinds to the start, where Pause kept the position.
    EXPECT_EQ(src->Time(), 0.0f);

    // No clip: Play does nothing and nothing breaks.
    src->SetClip(nullptr);
    src->Play();
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, DelayedPlayAndOneShotsAreCounted) {
    AudioSource* src = scene.CreateObject("src")->AddComponent<AudioSource>();
    src->SetClip(Tone(0.2f));
    src->PlayDelayed(0.5f);
    // A source waiting out its delay already counts as playing, though its time stays at 0.
    EXPECT_TRUE(src->IsPlaying());
    src->Advance(0.4f);
    EXPECT_EQ(src->Time(), 0.0f);  // still waiting
    src->Advance(0.2f);            // started 0.1 s ago
    // 0.6 s have passed in all. What is left after the 0.5 s delay carries into the clip, so the
    // start does not slip to the next step.
    EXPECT_NEAR(src->Time(), 0.1f, 1e-4f);
    src->Advance(0.11f);
    EXPECT_FALSE(src->IsPlaying());

    auto shot = Tone(0.3f);
    src->PlayOneShot(shot, 0.5f);
    src->PlayOneShot(shot);
    src->PlayOneShot(nullptr);  // ignored
    // OneShotsPlayed is a running total that stays at 2 after the sounds end, while ActiveOneShots
    // falls back to 0.
    EXPECT_EQ(src->OneShotsPlayed(), 2);
    EXPECT_EQ(src->ActiveOneShots(), 2);
    EXPECT_FALSE(src->IsPlaying());  // one-shots are not the source's own clip
    EXPECT_EQ(AudioDevice::Get().ActiveVoices(), 2);
    src->SetPitch(2.0f);  // one-shots follow the source's pitch while they sound
    src->Advance(0.1f);
    EXPECT_EQ(src->ActiveOneShots(), 2);
    // At pitch 2 the 0.3 s shots need 0.15 s. The first step covers 0.2 s of the clip, this one
    // brings it to 0.302.
    src->Advance(0.051f);
    EXPECT_EQ(src->ActiveOneShots(), 0);
    EXPECT_EQ(src->OneShotsPlayed(), 2);
    EXPECT_EQ(AudioDevice::Get().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, GainFollowsVolumeMuteAndMixerGroup) {
    AudioSource* sfx = scene.CreateObject("sfx")->AddComponent<AudioSource>();
    AudioSource* music = scene.CreateObject("music")->AddComponent<AudioSource>();
    music->SetOutput(MixerGroup::Music);
    sfx->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(sfx->EffectiveGain(), 0.5f);

    AudioMixer::Main().TransitionToSnapshot("BehindUi", 0.2f);
    // Ten frames of 0.02 s complete the 0.2 s blend.
    for (int i = 0; i < 10; ++i) scene.Frame(0.02f);  // the scene's AudioSystem moves the blend on
    // The source's own volume multiplies the group gain: 0.5 * 0.2512 is about 0.126.
    EXPECT_NEAR(sfx->EffectiveGain(), 0.5f * AudioMixer::DbToGain(-12.0f), 1e-4f);
    EXPECT_NEAR(music->EffectiveGain(), AudioMixer::DbToGain(AudioMixer::kBehindUiMusicDb), 1e-4f);

    AudioMixer::Main().SetFloat("SfxVolume", -80.0f);
    EXPECT_EQ(sfx->EffectiveGain(), 0.0f);
    EXPECT_GT(music->EffectiveGain(), 0.0f);
    music->SetMute(true);
    EXPECT_EQ(music->EffectiveGain(), 0.0f);
}

TEST_F(AudioSourceTest, SilentBackendSaysSoOnceAndDestroyingMidPlayIsSafe) {
    // Closing the device and clearing the log first means the single "Audio:" line counted below
    // comes from opening it again here, however many sounds follow.
    AudioDevice::Shutdown();
    cap.Clear();
    GameObject* go = scene.CreateObject("src");
    AudioSource* src = go->AddComponent<AudioSource>();
    src->SetClipName("pop");
    src->Play();
    src->PlayOneShot(SoundLibrary::Get("click"));
    src->PlayOneShot(SoundLibrary::Get("click"));
    EXPECT_TRUE(AudioDevice::Get().IsSilent());
    EXPECT_EQ(cap.Count(LogLevel::Info, "Audio:"), 1);
    // The source's own clip and two one-shots. Destroying the object must give back all three
    // voices while they still sound.
    EXPECT_EQ(AudioDevice::Get().ActiveVoices(), 3);
    GameObject::DestroyImmediate(go);
    EXPECT_EQ(AudioDevice::Get().ActiveVoices(), 0);

    // A clip name that is not in the library leaves the source empty, with a warning.
    AudioSource* other = scene.CreateObject("other")->AddComponent<AudioSource>();
    other->SetClipName("no_such_sound");
    EXPECT_EQ(other->Clip(), nullptr);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "no_such_sound"), 1);

    // The environment switch works without the API call.
    AudioDevice::ForceSilent(false);
    // With ForceSilent off, this variable is what asks for silence. It belongs to the whole
    // process, so it is removed again at the end.
    setenv("DUNEFALL_NO_AUDIO", "1", 1);
    cap.Clear();
    EXPECT_TRUE(AudioDevice::Open(nullptr).IsSilent());
    EXPECT_EQ(cap.Count(LogLevel::Info, "silent backend requested"), 1);
    unsetenv("DUNEFALL_NO_AUDIO");
}

// OpenAL Soft's own "null" output: the real device code path, with nothing audible. A device
// name that does not exist must fall back to silence with one line, without a hang.
TEST_F(AudioSourceTest, RealOpenAlPathAndMissingDeviceFallBack) {
    // Undoes the silence from SetUp. The driver variable has to be in place before Open, and
    // DUNEFALL_NO_AUDIO must be gone, or the real path would not be reached.
    AudioDevice::ForceSilent(false);
    setenv("ALSOFT_DRIVERS", "null", 1);
    unsetenv("DUNEFALL_NO_AUDIO");
    cap.Clear();
    AudioDevice& missing = AudioDevice::Open("no such sound card");
    EXPECT_TRUE(missing.IsSilent());
    EXPECT_EQ(cap.Count(LogLevel::Info, "no sound device"), 1);

    AudioDevice& dev = AudioDevice::Open(nullptr);
    // Without a null output there is nothing real to test, so the rest is skipped rather than
    // failed.
    if (dev.IsSilent()) GTEST_SKIP() << "this OpenAL build has no null output";
    {
        AudioSource* src = scene.CreateObject("src")->AddComponent<AudioSource>();
        src->SetClipName("engine_loop");
        src->SetLoop(true);
        src->Play();
        src->SetPitch(1.5f);
        src->PlayOneShot(SoundLibrary::Get("pop"), 0.5f);
        EXPECT_EQ(dev.ActiveVoices(), 2);
        src->Advance(0.1f);
        EXPECT_TRUE(src->IsPlaying());
        auto temp = Tone(0.05f);
        src->PlayOneShot(temp);
        temp.reset();  // the source still holds it while it sounds
        // The count is 1 because pop has ended by now: 0.1 s at pitch 1.5 covers 0.15 s of clip.
        // The new 0.05 s tone is the one left.
        EXPECT_EQ(src->ActiveOneShots(), 1);
        src->Advance(0.1f);
        EXPECT_EQ(src->ActiveOneShots(), 0);
        // The loop keeps its voice after both one-shots have ended.
        EXPECT_EQ(dev.ActiveVoices(), 1);
        src->Stop();
    }
    AudioDevice::Shutdown();
    unsetenv("ALSOFT_DRIVERS");
}

}  // namespace
}  // namespace df
