/*
 * Checks how Input turns raw changes to keys, mouse and touches into state that holds for one
 * frame. Each test feeds changes through setters such as SetKey or SetTouch, runs a frame to apply
 * them, and then queries the result. Down, up, movement and touch phases describe a single frame,
 * so the number of frames between a change and a check matters.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace furrow::testing {
namespace {

// The engine must be declared before the reference, since members are initialised in that order
// and the reference is taken from the engine.
struct InputWorld {
    Engine engine;
    Input& input = engine.Module<Input>();
    void Frame() { engine.RunFrame(); }
};

TEST(Input, KeysAreDownOnTheFirstFrameHeldAfterAndUpOnRelease) {
    InputWorld w;
    w.input.SetKey("space", true);
    w.Frame();
    EXPECT_TRUE(w.input.GetKeyDown("space"));
    EXPECT_TRUE(w.input.GetKey("space"));
    w.Frame();
    EXPECT_FALSE(w.input.GetKeyDown("space"));
    EXPECT_TRUE(w.input.GetKey("space"));
    w.input.SetKey("space", false);
    w.Frame();
    EXPECT_TRUE(w.input.GetKeyUp("space"));
    EXPECT_FALSE(w.input.GetKey("space"));
}

TEST(Input, ATapBetweenTwoFramesIsHeldForOne) {
    InputWorld w;
    w.input.SetKey("w", true);
    // The release arrives before any frame has seen the press. It is held back a frame, so the tap
    // reads as down in the first frame and up in the second instead of vanishing.
    w.input.SetKey("w", false);
    w.input.SetMouseButton(0, true);
    w.input.SetMouseButton(0, false);
    w.Frame();
    EXPECT_TRUE(w.input.GetKeyDown("w"));
    EXPECT_TRUE(w.input.GetMouseButtonDown(0));
    w.Frame();
    EXPECT_TRUE(w.input.GetKeyUp("w"));
    EXPECT_TRUE(w.input.GetMouseButtonUp(0));
}

TEST(Input, MouseAxesCountThisFramesMovementAndScroll) {
    InputWorld w;
    w.input.MoveMouse({100, 50});
    // This frame sets the starting position, so the next one measures (130, 40) - (100, 50) = (30,
    // -10). Scroll steps within one frame add up.
    w.Frame();
    w.input.MoveMouse({130, 40});
    w.input.Scroll(0.5f);
    w.input.Scroll(0.25f);
    w.Frame();
    EXPECT_EQ(w.input.MousePosition(), (Vector2{130, 40}));
    EXPECT_EQ(w.input.GetAxis("Mouse X"), 30);
    EXPECT_EQ(w.input.GetAxis("Mouse Y"), -10);
    EXPECT_EQ(w.input.GetAxis("Mouse ScrollWheel"), 0.75f);
    w.Frame();
    EXPECT_EQ(w.input.GetAxis("Mouse X"), 0);
    EXPECT_EQ(w.input.GetAxis("Mouse ScrollWheel"), 0);
}

TEST(Input, ATouchBeginsMovesStaysAndEnds) {
    InputWorld w;
    std::vector<TouchPhase> phases;
    std::vector<Vector2> deltas;
    auto frame = [&] {
        w.Frame();
        // A failed ASSERT leaves only this lambda, not the test. The lists then come out short and
        // the comparisons below fail as well.
        ASSERT_EQ(w.input.TouchCount(), 1);
        phases.push_back(w.input.Touches()[0].phase);
        deltas.push_back(w.input.Touches()[0].deltaPosition);
    };
    w.input.SetTouch(3, {10, 10});
    frame();
    w.input.SetTouch(3, {14, 7});
    frame();
    frame();
    w.input.ReleaseTouch(3);
    frame();
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                               TouchPhase::Ended}));
    EXPECT_EQ(deltas, (std::vector<Vector2>{{0, 0}, {4, -3}, {0, 0}, {0, 0}}));
    EXPECT_EQ(w.input.Touches()[0].fingerId, 3);
    // An ended touch is still listed in the frame that reports its end, and is gone in the next.
    w.Frame();
    EXPECT_EQ(w.input.TouchCount(), 0);
}

// A touch's delta time is the time since it last changed.
TEST(Input, ATouchsDeltaTimeCountsFromItsLastChange) {
    InputWorld w;
    // A virtual clock makes each frame exactly 0.02 s. The touch begins in the first frame and
    // moves in the fourth, so its delta time is 3 x 0.02 = 0.06 and not one frame's 0.02.
    w.engine.SetClock(std::make_unique<VirtualClock>(50));
    w.input.SetTouch(0, {0, 0});
    w.Frame();
    w.Frame();
    w.Frame();
    w.input.SetTouch(0, {5, 0});
    w.Frame();
    EXPECT_NEAR(w.input.Touches()[0].deltaTime, 0.06f, 1e-5);
}

TEST(Input, UnknownNamesAreReportedOnceAndReadAsNothing) {
    InputWorld w;
    EXPECT_FALSE(w.input.GetKey("Space"));
    // Names are case-sensitive. Asking twice for the same wrong one adds a single fault, so with
    // the axis there are two.
    EXPECT_FALSE(w.input.GetKey("Space"));
    EXPECT_EQ(w.input.GetAxis("Horizontal"), 0);
    ASSERT_EQ(w.engine.Faults().size(), 2u);
    EXPECT_NE(w.engine.Faults()[0].find("unknown key name \"Space\""), std::string::npos);
    EXPECT_NE(w.engine.Faults()[1].find("unknown input axis \"Horizontal\""), std::string::npos);
}

TEST(Input, KeyNamesAreSdlsLowercaseNames) {
    for (const char* key : {"a", "z", "0", "9", "f1", "f12", "up", "down", "left", "right", "space", "return", "escape",
                            "tab", "backspace", "delete", "left shift", "right shift", "left ctrl", "right ctrl",
                            "left alt", "right alt"}) {
        EXPECT_TRUE(Input::IsKeyName(key)) << key;
    }
    // Near misses: wrong case, numbers just outside f1 to f12, a missing or doubled space, extra
    // letters, and words that share letters with real names.
    for (const char* key : {"A", "f0", "f13", "Up", "leftshift", "", "aa", "uq", "lift", "enter", "left  alt", "right altx"}) {
        EXPECT_FALSE(Input::IsKeyName(key)) << key;
    }
}

}  // namespace
}  // namespace furrow::testing
