/*
 * Checks sound at three levels: source components played in a running scene, voices mixed straight
 * into a buffer, and the sound device opened by a windowed engine. Scene tests add a clip to the
 * engine's assets, give the source its address, call Start and then step frames, so playback
 * positions follow from frame counts at 60 a second. The mixing tests need no engine: they hand
 * MixVoices a list of voices and read both the buffer and the state it leaves in them. The device
 * test changes a process-wide environment variable and puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "Stage.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

namespace furrow::testing {
namespace {

// At the default rate one sample lasts a millisecond, so 500 samples are half a second. The
// constant 16384 is half of 16-bit full scale and mixes as 0.5; because it never varies, the
// output level doesn't depend on where in the clip a voice is read.
AudioClip Tone(const std::string& name, size_t samples, int rate = 1000) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = rate;
    clip.samples.assign(samples, 16384);
    return clip;
}

struct VolumeCase {
    float set;
    float read;
};
void PrintTo(const VolumeCase& c, std::ostream* out) { *out << "set " << c.set; }

class Volume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(Volume, IsKeptWithinZeroAndOne) {
    SceneObject owner("Music");
    AudioSource& source = owner.AddComponent<AudioSource>();
    source.SetVolume(GetParam().set);
    EXPECT_EQ(source.Volume(), GetParam().read);
}

// NaN compares false with everything, so a limit built from plain comparisons can let it through;
// here it has to read back as 0.
INSTANTIATE_TEST_SUITE_P(Cases, Volume,
                         ::testing::Values(VolumeCase{0.5f, 0.5f}, VolumeCase{-1, 0}, VolumeCase{1.5f, 1},
                                           VolumeCase{std::numeric_limits<float>::quiet_NaN(), 0}));

TEST(AudioSource, PlaysOnlyWithAClipWhileOn) {
    Stage stage;
    SceneObject& object = stage.Add("Sfx");
    AudioSource& source = object.AddComponent<AudioSource>();
    const AudioClip& clip = stage.engine.Assets().AddClip(Tone("Click", 100));
    stage.Start();
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "no clip";
    // The clip is given before the source is switched off, so the next refusal can only come from
    // the switch.
    source.SetClip(&clip);
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "switched off";
    source.SetEnabled(true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying()) << "deactivating stops it";
}

TEST(AudioSource, AClipEndsInRealTimeUnlessItLoops) {
    Stage stage;
    const AudioClip& clip = stage.engine.Assets().AddClip(Tone("Horn", 500));  // half a second
    AudioSource& once = stage.Add("Once").AddComponent<AudioSource>();
    AudioSource& looping = stage.Add("Loop").AddComponent<AudioSource>();
    once.SetClip(&clip);
    looping.SetClip(&clip);
    looping.SetLoop(true);
    stage.Start();
    once.Play();
    looping.Play();
    stage.engine.SetTimeScale(0);  // sound goes on while the game is paused
    // 27 frames at 60 a second are 0.45 s, just short of the clip's 0.5 s; the six that follow
    // bring it to 0.55 s, just past the end.
    stage.Frames(27);
    EXPECT_TRUE(once.IsPlaying());
    stage.Frames(6);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looping.IsPlaying());
    // 0.55 s played less one full pass of 0.5 s leaves 0.05 s into the second pass.
    EXPECT_NEAR(looping.PlaybackTime(), 0.05, 1e-6);
}

TEST(AudioSource, PitchSpeedsTheClipUpAndChangingTheClipStopsIt) {
    Stage stage;
    const AudioClip& clip = stage.engine.Assets().AddClip(Tone("Engine", 1000));
    const AudioClip& other = stage.engine.Assets().AddClip(Tone("Idle", 1000));
    AudioSource& source = stage.Add("Engine").AddComponent<AudioSource>();
    source.SetClip(&clip);
    source.SetPitch(2);
    stage.Start();
    source.Play();
    // 15 frames are 0.25 s of real time, which pitch 2 turns into 0.5 s of the clip. The clip
    // lasts a second, so it is still playing when the clip is changed and the stop can't be its
    // natural end.
    stage.Frames(15);
    EXPECT_NEAR(source.PlaybackTime(), 0.5, 1e-6);
    source.SetClip(&other);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.ClipName(), "Idle");
}

TEST(AudioSource, PlayOnAwakeStartsWhenTheObjectComesOn) {
    Stage stage;
    const AudioClip& clip = stage.engine.Assets().AddClip(Tone("Baa", 1000));
    // Added inactive, so the frame run by Start must leave it silent; activating it is what sets
    // it off, with no call to Play.
    SceneObject& object = stage.Add("Sheep", false);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.SetClip(&clip);
    source.SetPlayOnAwake(true);
    stage.Start();
    EXPECT_FALSE(source.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
}

TEST(MixVoices, ResamplesByPitchAndEndsVoicesThatDoNotLoop) {
    AudioClip clip = Tone("Beep", 100, 1000);
    std::vector<Voice> voices(2);
    voices[0].clip = &clip;
    voices[0].volume = 0.5f;
    voices[1].clip = &clip;
    voices[1].pitch = 2;
    voices[1].loop = true;
    // Output and clip share a rate of 1000, so a voice moves on by its pitch for each output
    // sample. Over 120 samples the first voice needs 120 and has 100, while the second uses 240,
    // which is two passes of 100 and 40 more.
    std::vector<float> out(120);
    MixVoices(voices, out, 1000);
    // The half-level tone gives 0.25 at volume 0.5 and 0.5 from the second voice, whose volume is
    // left at its default.
    EXPECT_NEAR(out[0], 0.25f + 0.5f, 1e-4);
    EXPECT_NEAR(out[110], 0.5f, 1e-4) << "the first voice has run out";
    EXPECT_TRUE(voices[0].done);
    EXPECT_FALSE(voices[1].done);
    EXPECT_NEAR(voices[1].position, 40, 1e-9) << "240 samples consumed, looped twice over 100";
}

TEST(MixVoices, ClampsTheSumToFullScale) {
    AudioClip clip = Tone("Loud", 10, 1000);
    std::vector<Voice> voices(4);
    for (Voice& v : voices) v.clip = &clip;
    // Four voices at 0.5 add up to 2.0, twice full scale. Five output samples stay within the ten
    // of the clip, so no voice drops out of the sum.
    std::vector<float> out(5);
    MixVoices(voices, out, 1000);
    for (float sample : out) EXPECT_EQ(sample, 1.0f);
}

// A windowed run mixes through SDL2; CI has only the dummy driver, and a
// machine may have no device at all.
struct DeviceCase {
    const char* driver;
    bool opens;
};
void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.driver; }

class SoundDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(SoundDevice, OpensWhenThereIsOneAndTheGameGoesOnWithout) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, since the pointer from getenv may no longer be valid after setenv.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
    {
        // The inner block destroys the stage, and the engine with it, before the driver variable
        // is restored.
        EngineOptions options;
        options.headless = false;
        Stage stage(options);
        const AudioClip& clip = stage.engine.Assets().AddClip(Tone("Engine", 1000));
        AudioSource& source = stage.Add("Engine").AddComponent<AudioSource>();
        source.SetClip(&clip);
        source.SetLoop(true);
        stage.Start();
        source.Play();
        stage.Frames(3);
        EXPECT_EQ(stage.engine.Module<AudioMixer>().HasDevice(), GetParam().opens);
        EXPECT_TRUE(source.IsPlaying());
    }
    // A variable that was not set before is removed again, not left behind as an empty one.
    if (before) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

// Test names come from the flag because GoogleTest doesn't accept the hyphens of "no-such-driver"
// in a name.
INSTANTIATE_TEST_SUITE_P(Drivers, SoundDevice,
                         ::testing::Values(DeviceCase{"dummy", true}, DeviceCase{"no-such-driver", false}),
                         [](const auto& test) { return std::string(test.param.opens ? "Dummy" : "Missing"); });

}  // namespace
}  // namespace furrow::testing
