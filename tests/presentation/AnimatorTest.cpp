/*
 * Checks how animator states, parameters and clips react to names and to passing frames. Tests
 * that need a clock build a Stage, set up the component before Start, run frames and read the
 * state, time and faults back. The damping tests pass their own frame length and need no Stage.
 * The expected times rest on a sixtieth of a second a frame at game speed 1, so 30 frames make 0.5
 * s.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Stage.h"
#include "platform/presentation/Animation.h"
#include "platform/presentation/Animator.h"

namespace furrow::testing {
namespace {

// The names are filled in before Start, which picks the first state unless the caller sets
// `defaultState` in between.
Animator& WalkingAnimator(Stage& stage) {
    Animator& animator = stage.Add("Driver").AddComponent<Animator>();
    animator.states = {"Idle", "Walk"};
    animator.floatParameters = {"Speed"};
    animator.boolParameters = {"Grounded"};
    return animator;
}

// Sets "Speed" towards 1 with a damping time of 0.1 s each frame, as the
// walking driver does, and samples it at the given times.
class DampedFloat : public ::testing::TestWithParam<double> {};

TEST_P(DampedFloat, ApproachesTheTargetAlikeAtAnyFrameRate) {
    const double fps = GetParam();
    // No Stage is needed: SetFloat is handed the frame length, so the value moves only through the
    // calls below.
    SceneObject owner("Owner");
    Animator& animator = owner.AddComponent<Animator>();
    animator.floatParameters = {"Speed"};
    const float dt = static_cast<float>(1.0 / fps);
    float previous = 0;
    float atTenth = 0, atHalf = 0;
    // Runs one second of frames, 30 or 60 of them.
    for (int frame = 1; frame <= static_cast<int>(fps); ++frame) {
        animator.SetFloat("Speed", 1, 0.1f, dt);
        float value = animator.GetFloat("Speed");
        EXPECT_GE(value, previous) << "frame " << frame;
        EXPECT_LE(value, 1.0f) << "overshot at frame " << frame;
        previous = value;
        double t = frame / fps;
        // A window of half a frame on each side picks the one frame nearest the wanted time: for
        // 0.1 s frame 3 at 30 fps and frame 6 at 60 fps.
        if (std::abs(t - 0.1) < 0.5 / fps) atTenth = value;
        if (std::abs(t - 0.5) < 0.5 / fps) atHalf = value;
    }
    // A critically damped approach with damping time T is about 60% there
    // after T and all but there after 5 T, whatever the frame length.
    EXPECT_NEAR(atTenth, 0.6, 0.05);
    EXPECT_NEAR(atHalf, 1.0, 0.01);
    // After the loop `previous` holds the value at 1 s, ten damping times in.
    EXPECT_NEAR(previous, 1.0, 1e-4);
}

// Both rates are held to the same expected numbers, which is what shows that the frame length does
// not matter.
INSTANTIATE_TEST_SUITE_P(FrameRates, DampedFloat, ::testing::Values(30.0, 60.0));

TEST(SmoothDamp, ZeroDampingSetsAtOnceAndZeroFrameTimeHolds) {
    // Starts off zero so that the check below can tell whether zero damping clears the velocity.
    float velocity = 3;
    EXPECT_EQ(SmoothDamp(0, 5, velocity, 0, 0.016f), 5);
    EXPECT_EQ(velocity, 0);
    // With no time passed the value stays at 2, so a frame length of 0 must not reach the result
    // through a division.
    EXPECT_EQ(SmoothDamp(2, 5, velocity, 0.1f, 0), 2);
}

TEST(SmoothDamp, DecaysTowardsALowerTargetWithoutGoingBelowIt) {
    // SmoothDamp takes the velocity by reference and carries it from call to call, so each damped
    // value needs a variable of its own, kept between frames.
    float value = 1, velocity = 0;
    // 120 frames are 2 s, twenty damping times, enough to fall from 1 to under 0.001.
    for (int i = 0; i < 120; ++i) {
        value = SmoothDamp(value, 0, velocity, 0.1f, 1 / 60.0f);
        ASSERT_GE(value, 0);
    }
    EXPECT_LT(value, 0.001f);
}

TEST(Animator, PlayingTheStateAlreadyPlayingKeepsItsTime) {
    Stage stage;
    Animator& animator = WalkingAnimator(stage);
    stage.Start();
    EXPECT_EQ(animator.CurrentState(), "Idle");  // the first state is the default
    animator.Play("Walk");
    stage.Frames(30);
    double walked = animator.StateTime();
    EXPECT_NEAR(walked, 0.5, 1e-6);
    animator.Play("Walk");
    // Compared exactly, as no frame ran in between; a restart would have given 0.
    EXPECT_EQ(animator.StateTime(), walked);
    animator.Play("Idle");
    EXPECT_EQ(animator.CurrentState(), "Idle");
    // A change to another state does start its clock from 0.
    EXPECT_EQ(animator.StateTime(), 0);
}

TEST(Animator, SwitchedOffItFreezesAndGoesOnWhereItWas) {
    Stage stage;
    Animator& animator = WalkingAnimator(stage);
    animator.defaultState = "Walk";
    stage.Start();
    stage.Frames(6);
    // Six frames gave 0.1 s. The 30 frames while switched off add nothing, and the six after it
    // reach 0.2 s.
    animator.SetEnabled(false);
    stage.Frames(30);
    EXPECT_NEAR(animator.StateTime(), 0.1, 1e-6);
    animator.SetEnabled(true);
    EXPECT_EQ(animator.CurrentState(), "Walk");
    stage.Frames(6);
    EXPECT_NEAR(animator.StateTime(), 0.2, 1e-6);
}

// The state's clock runs on game time: it stands at game speed 0 and runs
// twice as fast at speed 2.
TEST(Animator, ItsClockRunsOnGameTime) {
    struct Leg {
        float speed;
        int frames;
        double played;  // the state's time after the leg
    };
    Stage stage;
    Animator& animator = WalkingAnimator(stage);
    animator.defaultState = "Walk";
    stage.Start();
    // The times add up over the legs: 6 frames give 0.1 s, 30 at speed 0 add none, 6 at speed 2
    // add 0.2 s and 3 more add 0.05 s, ending at 0.35 s.
    for (const Leg& leg : {Leg{1, 6, 0.1}, Leg{0, 30, 0.1}, Leg{2, 6, 0.3}, Leg{1, 3, 0.35}}) {
        stage.engine.SetTimeScale(leg.speed);
        stage.Frames(leg.frames);
        EXPECT_NEAR(animator.StateTime(), leg.played, 1e-6) << "after " << leg.frames << " frames at speed " << leg.speed;
    }
}

TEST(Animator, UnknownNamesAreReportedOnceAndChangeNothing) {
    Stage stage;
    Animator& animator = WalkingAnimator(stage);
    stage.Start();
    animator.Play("Run");
    animator.Play("Run");
    animator.SetFloat("Sped", 2);
    animator.SetBool("Jump", true);
    EXPECT_EQ(animator.CurrentState(), "Idle");
    // An unknown parameter reads as 0, not as the 2 just passed in, and reading it adds no further
    // fault for the same name.
    EXPECT_EQ(animator.GetFloat("Sped"), 0);
    // Four wrong calls leave three faults, as the second Play("Run") is not reported again. ASSERT
    // stops the test here if there are fewer, before the entries are indexed.
    ASSERT_EQ(stage.engine.Faults().size(), 3u);
    EXPECT_EQ(stage.engine.Faults()[0], "Animator on \"Driver\" has no state \"Run\" (it has: Idle, Walk)");
    EXPECT_NE(stage.engine.Faults()[1].find("no float parameter \"Sped\" (it has: Speed)"), std::string::npos);
    EXPECT_NE(stage.engine.Faults()[2].find("no bool parameter \"Jump\" (it has: Grounded)"), std::string::npos);
}

TEST(Animator, ParametersReadBackWhatWasSet) {
    Stage stage;
    Animator& animator = WalkingAnimator(stage);
    stage.Start();
    animator.SetBool("Grounded", true);
    animator.SetFloat("Speed", 0.25f);
    EXPECT_TRUE(animator.GetBool("Grounded"));
    EXPECT_EQ(animator.GetFloat("Speed"), 0.25f);
    EXPECT_TRUE(animator.HasParameter("Speed"));
    EXPECT_FALSE(animator.HasParameter("H"));
}

TEST(Animation, AClipThatIsPlayingIsNotRewound) {
    Stage stage;
    Animation& animation = stage.Add("Ram").AddComponent<Animation>();
    animation.clips = {"idle1", "ramAttack"};
    stage.Start();
    // The first clip started by itself, as `playAutomatically` was left at its default.
    EXPECT_EQ(animation.PlayingClip(), "idle1");
    animation.Play("ramAttack");
    stage.Frames(12);
    animation.Play("ramAttack");
    // Twelve frames make 0.2 s; had the second Play rewound the clip, this would read 0.
    EXPECT_NEAR(animation.ClipTime(), 0.2, 1e-6);
    EXPECT_TRUE(animation.IsPlaying("ramAttack"));
    EXPECT_FALSE(animation.IsPlaying("idle1"));
    animation.Stop();
    EXPECT_FALSE(animation.IsPlaying());
    // Once stopped there is no current clip, and its name is empty.
    EXPECT_EQ(animation.PlayingClip(), "");
}

TEST(Animation, WithoutAutomaticPlayNothingPlaysUntilAsked) {
    Stage stage;
    Animation& animation = stage.Add("Bird").AddComponent<Animation>();
    animation.clips = {"fly"};
    animation.playAutomatically = false;
    stage.Start();
    EXPECT_FALSE(animation.IsPlaying());
    // A clip that is not in the list starts nothing and leaves one fault naming the clips there
    // are.
    animation.Play("glide");
    EXPECT_FALSE(animation.IsPlaying());
    ASSERT_EQ(stage.engine.Faults().size(), 1u);
    EXPECT_EQ(stage.engine.Faults()[0], "Animation on \"Bird\" has no clip \"glide\" (it has: fly)");
}

}  // namespace
}  // namespace furrow::testing
