/*
 * Tests motion over time: tweens that drive a scale or a UI position, the easing curves behind
 * them, and the start and stop reports of a cut-scene player. The stage's virtual clock advances a
 * fixed step per frame, so a frame count stands for an exact stretch of time. Objects and
 * listeners are set up before Start, as that first frame can already start playback or record
 * faults.
 */
#include <gtest/gtest.h>

#include "Stage.h"
#include "platform/presentation/CutscenePlayer.h"
#include "platform/presentation/Easing.h"
#include "platform/presentation/TweenAnimation.h"
#include "platform/ui/UiRect.h"

namespace furrow::testing {
namespace {

// A panel that grows in on "Open" and shrinks away on "Close", 0.5 s each.
struct Panel {
    // Both tweens sit on one object and drive the same scale, so a restart that ignored the id
    // would show up. Build the panel before the stage starts, because Add needs the scene that
    // Start gives away.
    explicit Panel(Stage& stage) : object(stage.Add("Panel")) {
        open = &object.AddComponent<TweenAnimation>();
        open->id = "Open";
        open->from = {0, 0, 0};
        open->to = {1, 1, 1};
        open->duration = 0.5f;
        open->easing = "Linear";
        close = &object.AddComponent<TweenAnimation>();
        close->id = "Close";
        close->from = {1, 1, 1};
        close->to = {0, 0, 0};
        close->duration = 0.5f;
        close->easing = "Linear";
    }
    float Scale() const { return object.GetTransform().LocalScale().x; }

    SceneObject& object;
    TweenAnimation* open;
    TweenAnimation* close;
};

TEST(TweenAnimation, RestartingByIdPlaysOnlyThatTweenFromItsStart) {
    Stage stage;
    Panel panel(stage);
    stage.Start();
    // The result is the number of tweens restarted: one here, and zero for the unknown id at the
    // end.
    EXPECT_EQ(RestartTweens(panel.object, "Open"), 1);
    EXPECT_EQ(panel.Scale(), 0) << "shown at its start at once";
    EXPECT_TRUE(panel.open->IsPlaying());
    EXPECT_FALSE(panel.close->IsPlaying());
    // 15 frames at 60 a second are 0.25 s, half of the duration, and a linear tween is then at
    // 0.5.
    stage.Frames(15);
    EXPECT_NEAR(panel.Scale(), 0.5f, 1e-5);
    panel.open->RestartById("Open");
    EXPECT_EQ(panel.Scale(), 0) << "a restart goes back to the start";
    // 30 frames make up the 0.5 s; the extra one keeps rounding in the clock from leaving the
    // tween just short of its end.
    stage.Frames(31);
    EXPECT_EQ(panel.Scale(), 1);
    EXPECT_FALSE(panel.open->IsPlaying());
    EXPECT_EQ(panel.open->Progress(), 1);
    EXPECT_EQ(RestartTweens(panel.object, "Missing"), 0);
}

TEST(TweenAnimation, ASlideMovesTheUiPositionAndRealTimeIgnoresThePause) {
    Stage stage;
    SceneObject& object = stage.Add("Drawer");
    UiRect& rect = object.AddComponent<UiRect>();
    TweenAnimation& slide = object.AddComponent<TweenAnimation>();
    slide.id = "Open";
    slide.motion = "slide";
    slide.from = {-300, 0, 0};
    slide.to = {0, 0, 0};
    slide.duration = 0.25f;
    slide.unscaledTime = true;
    stage.Start();
    // With game time stopped, only a tween on unscaled time can move.
    stage.engine.SetTimeScale(0);
    slide.Restart();
    EXPECT_EQ(rect.position, (Vector2{-300, 0}));
    // 0.25 s is 15 frames, again with one to spare.
    stage.Frames(16);
    EXPECT_EQ(rect.position, (Vector2{0, 0}));
}

TEST(TweenAnimation, AnUnknownMotionOrEasingIsReportedAndStaysStill) {
    Stage stage;
    SceneObject& object = stage.Add("Panel");
    TweenAnimation& tween = object.AddComponent<TweenAnimation>();
    tween.id = "Open";
    tween.easing = "Springy";
    stage.Start();
    // ASSERT, since the next check indexes the first fault. The expected text takes its list from
    // EasingNames(), so a new curve does not break it.
    ASSERT_EQ(stage.engine.Faults().size(), 1u);
    EXPECT_EQ(stage.engine.Faults()[0],
              "TweenAnimation \"Open\" on \"Panel\": unknown easing \"Springy\" (expected one of: " + EasingNames() +
                  ")");
    tween.Restart();
    EXPECT_FALSE(tween.IsPlaying());
}

TEST(Easing, EveryCurveRunsFromZeroToOne) {
    // The list is written by hand: a new curve is covered only once it is added here.
    for (Easing easing : {Easing::Linear, Easing::InQuad, Easing::OutQuad, Easing::InOutQuad, Easing::InCubic,
                          Easing::OutCubic, Easing::InOutCubic, Easing::InBack, Easing::OutBack, Easing::OutBounce}) {
        EXPECT_NEAR(Ease(easing, 0), 0, 1e-6) << static_cast<int>(easing);
        EXPECT_NEAR(Ease(easing, 1), 1, 1e-6) << static_cast<int>(easing);
    }
    EXPECT_GT(Ease(Easing::OutBack, 0.8f), 1) << "the back curve overshoots";
}

// Records the reports of a cut-scene player, with the time they came at.
struct Reports {
    // The handlers capture this object, so it must stay where it was built. The log and the time
    // are declared before the connections and are therefore ready before a handler can run.
    explicit Reports(CutscenePlayer& player, Engine& engine)
        : onPlay(player.played.Connect([&](CutscenePlayer&) { log.push_back("played"); })),
          onStop(player.stopped.Connect([&engine, this](CutscenePlayer&) {
              log.push_back("stopped");
              stoppedAt = engine.GetTime().time;
          })) {}
    std::vector<std::string> log;
    // Negative until a stop is reported, which no game time here would be.
    double stoppedAt = -1;
    Connection onPlay, onStop;
};

TEST(CutscenePlayer, ReportsItsStartAndItsEndOnce) {
    Stage stage({}, 50);
    CutscenePlayer& player = stage.Add("Director").AddComponent<CutscenePlayer>();
    player.duration = 2;
    // Connected before Start, because the player starts by itself in that first frame and the
    // report would otherwise be missed.
    Reports reports(player, stage.engine);
    stage.Start();
    EXPECT_EQ(reports.log, (std::vector<std::string>{"played"}));
    // 150 frames at 50 a second are 3 s, a full second past the end, so a repeated stop report
    // would be in the log.
    stage.Frames(150);
    EXPECT_EQ(reports.log, (std::vector<std::string>{"played", "stopped"}));
    EXPECT_NEAR(reports.stoppedAt, 2.0, 1e-6);
    EXPECT_FALSE(player.IsPlaying());
}

TEST(CutscenePlayer, StoppingEarlyReportsOnceAndSwitchingOffReportsNothing) {
    Stage stage;
    SceneObject& object = stage.Add("Director");
    CutscenePlayer& player = object.AddComponent<CutscenePlayer>();
    player.playOnAwake = false;
    Reports reports(player, stage.engine);
    stage.Start();
    EXPECT_TRUE(reports.log.empty());
    // The doubled calls check that Play while playing and Stop while stopped report nothing.
    player.Play();
    player.Play();
    player.Stop();
    player.Stop();
    EXPECT_EQ(reports.log, (std::vector<std::string>{"played", "stopped"}));
    player.Play();
    // Switching the object off ends playback without a "stopped", so a listener cannot count on
    // one for every "played".
    object.SetActive(false);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(reports.log, (std::vector<std::string>{"played", "stopped", "played"}));
}

}  // namespace
}  // namespace furrow::testing
