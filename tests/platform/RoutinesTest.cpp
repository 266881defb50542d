/*
 * Checks when coroutines and scheduled calls run and what ends them. A Waiter component notes the
 * frame number at which its waits resume, and the tests compare it with frames worked out at 60 a
 * second. The fixture runs frame 1 first, so a wait started afterwards counts from game time 0.
 * Progress lives in shared storage, and a weak pointer watches the coroutine's frame, because both
 * are looked at after the component may be gone.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Reflection.h"

namespace furrow::testing {
namespace {

// Counts how far its routine got; the routine's frame holds a guard whose
// destruction shows the frame was really destroyed.
class Waiter : public Component {
public:
    // Shared, so a test can read them after the scene (and this) are gone.
    struct Progress {
        std::vector<uint64_t> resumedAt;
        bool finished = false;
    };
    std::shared_ptr<Progress> progress = std::make_shared<Progress>();
    // These two refer into the shared progress, so they must be declared after it and it must not
    // be replaced.
    std::vector<uint64_t>& resumedAt = progress->resumedAt;
    bool& finished = progress->finished;
    // Second owner of the guard. A test drops this one, which leaves the coroutine's frame as the
    // last owner.
    std::shared_ptr<int> frameAlive;

    // The routine touches members after each wait, so it must not outlive its component.
    Routine WaitGame(double seconds, int times) {
        auto guard = frameAlive = std::make_shared<int>(1);
        for (int i = 0; i < times; ++i) {
            co_await Wait(seconds);
            resumedAt.push_back(GetEngine().GetTime().frameCount);
        }
        finished = true;
    }
    Routine WaitReal(double seconds) {
        co_await WaitRealtime(seconds);
        resumedAt.push_back(GetEngine().GetTime().frameCount);
        finished = true;
    }
    Routine WaitFrame() {
        co_await NextFrame();
        resumedAt.push_back(GetEngine().GetTime().frameCount);
    }
    int pinged = 0;
    void Ping() { ++pinged; }
    // Cancels first and then counts in the same counter as Ping, so the total shows whether a Ping
    // due after it still ran.
    void StopAndPing() {
        CancelScheduledCalls();
        ++pinged;
    }
    using Component::StartRoutine;
};

// These names are what the string form of ScheduleCall accepts.
const ClassRegistration<Waiter> waiterClass("Waiter", [](auto& c) {
    c.Operation("Ping", &Waiter::Ping);
    c.Operation("StopAndPing", &Waiter::StopAndPing);
});

// Engine's scene owns the objects; the pointers here only refer to them. The Waiter sits on a
// child so that tests can also deactivate its parent.
struct Fixture {
    Log log;  // outlives the engine, whose shutdown still records
    Engine engine;
    SceneObject* parent;
    SceneObject* object;
    Waiter* waiter;

    Fixture() {
        auto root = std::make_unique<SceneObject>("Parent");
        parent = root.get();
        object = &root->CreateChild("Owner");
        waiter = &object->AddComponent<Waiter>();
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(root));
        ActivateScene(engine, std::move(roots));
        engine.RunFrame();  // frame 1: game time 0
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
};

// Zero and negative waits still take until frame 2. Half a second is 30 frames after frame 1, so
// frame 31. 0.51 s falls between frame 31 (0.500 s) and frame 32 (0.517 s) and resumes on the
// later one.
TEST(Routines, WaitsResumeOnTheFrameTheirTimeIsUp) {
    struct Case {
        double seconds;
        uint64_t expectedFrame;
    };
    // Started during frame 1 at 60 frames a second: frame N runs at (N-1)/60 s.
    for (Case c : {Case{0, 2}, Case{-1, 2}, Case{1.0 / 60, 2}, Case{0.5, 31}, Case{1, 61}, Case{0.51, 32}}) {
        Fixture f;
        f.waiter->StartRoutine(f.waiter->WaitGame(c.seconds, 1));
        EXPECT_TRUE(f.waiter->resumedAt.empty()) << "a wait never resumes at once";
        // Runs up to frame 81, past the latest expected frame 61, so a second resume would show in
        // the count.
        f.Frames(80);
        ASSERT_EQ(f.waiter->resumedAt.size(), 1u) << c.seconds;
        EXPECT_EQ(f.waiter->resumedAt[0], c.expectedFrame) << c.seconds;
    }
}

TEST(Routines, EndForGoodAndFreeTheirFrame) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> end;
    };
    const Case cases[] = {
        {"deactivating the owner", [](Fixture& f) { f.object->SetActive(false); }},
        {"deactivating the owner's parent", [](Fixture& f) { f.parent->SetActive(false); }},
        {"destroying the owner",
         [](Fixture& f) {
             f.engine.Destroy(*f.object);
             f.engine.RunFrame();
         }},
        {"replacing the scene", [](Fixture& f) { ActivateScene(f.engine, {}, "Next"); }},
        {"stopping its routines", [](Fixture& f) { f.waiter->StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        Fixture f;
        // A hundred waits of 0.1 s need about 600 frames, so the routine cannot finish by itself
        // within the 40 or so run here.
        f.waiter->StartRoutine(f.waiter->WaitGame(0.1, 100));
        f.Frames(10);
        // Copied before the end, since some cases destroy the Waiter.
        auto progress = f.waiter->progress;
        size_t before = progress->resumedAt.size();
        std::weak_ptr<int> frame = f.waiter->frameAlive;
        // From here the guard inside the coroutine's frame is the only owner, so an expired
        // pointer means that frame was destroyed.
        f.waiter->frameAlive.reset();
        c.end(f);
        EXPECT_TRUE(frame.expired()) << c.name;
        EXPECT_EQ(f.engine.Routines().RunningCount(), 0u) << c.name;
        // Half a second, long enough for several 0.1 s waits to resume had the routine survived.
        f.Frames(30);
        EXPECT_EQ(progress->resumedAt.size(), before) << c.name;
        EXPECT_FALSE(progress->finished) << c.name;
    }
}

TEST(Routines, ReactivatedOwnerDoesNotResumeOldRoutines) {
    Fixture f;
    f.waiter->StartRoutine(f.waiter->WaitGame(0.1, 3));
    // The owner is active again before the next frame, yet the routine stays ended.
    f.object->SetActive(false);
    f.object->SetActive(true);
    f.Frames(60);
    EXPECT_TRUE(f.waiter->resumedAt.empty());
}

TEST(Routines, RealTimeWaitsRunAtGameSpeedZeroAndGameWaitsHold) {
    Fixture f;
    f.engine.SetTimeScale(0);
    f.waiter->StartRoutine(f.waiter->WaitReal(0.5));
    // A second Waiter keeps its own counts, so the real-time and the game-time wait can be told
    // apart.
    auto* other = &f.object->AddComponent<Waiter>();
    other->StartRoutine(other->WaitGame(0.5, 1));
    f.Frames(40);
    EXPECT_TRUE(f.waiter->finished);
    // Real time moves on by 1/60 s a frame even at speed 0, so half a second still ends on frame
    // 31.
    EXPECT_EQ(f.waiter->resumedAt[0], 31u);
    EXPECT_FALSE(other->finished);
    EXPECT_EQ(f.engine.GetTime().time, 0.0);
    f.engine.SetTimeScale(1);
    // Adds about 0.517 s of game time to a clock that stood at 0, just past the 0.5 s wait.
    f.Frames(31);
    EXPECT_TRUE(other->finished);
}

TEST(Routines, GameSpeedScalesGameWaits) {
    Fixture f;
    f.engine.SetTimeScale(2);
    f.waiter->StartRoutine(f.waiter->WaitGame(1, 1));
    f.Frames(40);
    ASSERT_TRUE(f.waiter->finished);
    // At double speed one game second takes 30 frames, counted from frame 1.
    EXPECT_EQ(f.waiter->resumedAt[0], 31u);
}

TEST(Routines, NextFrameResumesOnTheNextFrame) {
    Fixture f;
    f.waiter->StartRoutine(f.waiter->WaitFrame());
    f.Frames(1);
    ASSERT_EQ(f.waiter->resumedAt.size(), 1u);
    EXPECT_EQ(f.waiter->resumedAt[0], 2u);
}

TEST(ScheduledCalls, RunOnceAfterTheirDelayAndEndWithTheComponent) {
    Fixture f;
    f.waiter->ScheduleCall("Ping", 0.5);
    EXPECT_TRUE(f.waiter->IsCallScheduled("Ping"));
    // Ends on frame 30, at 29/60 s or about 0.483 s, one frame before the call is due.
    f.Frames(29);
    EXPECT_EQ(f.waiter->pinged, 0);
    f.Frames(1);
    EXPECT_EQ(f.waiter->pinged, 1);
    f.Frames(60);
    EXPECT_EQ(f.waiter->pinged, 1);
    EXPECT_FALSE(f.waiter->IsCallScheduled("Ping"));

    f.waiter->ScheduleCall("Ping", 0.5);
    f.engine.Destroy(*f.object);
    f.Frames(60);
    EXPECT_EQ(f.waiter->pinged, 1);
}

TEST(ScheduledCalls, GoOnWhileTheObjectIsInactiveAndCanBeCancelled) {
    Fixture f;
    f.waiter->ScheduleCall("Ping", 0.1);
    // Unlike a routine, a scheduled call outlives the deactivation of its owner.
    f.object->SetActive(false);
    f.Frames(10);
    EXPECT_EQ(f.waiter->pinged, 1);
    // A due call that cancels the rest stops the one due after it too.
    f.waiter->ScheduleCall("StopAndPing", 0.1);
    // Both fall due on the same frame, and the one scheduled first runs first. It cancels this
    // Ping, so the count goes from 1 to 2 and not to 3.
    f.waiter->ScheduleCall("Ping", 0.1);
    f.Frames(10);
    EXPECT_EQ(f.waiter->pinged, 2);
}

TEST(ScheduledCalls, TypedCallsShareTheOrderAndTheCancellingOfNamedOnes) {
    Fixture f;
    f.waiter->ScheduleCall<&Waiter::Ping>(0.5);
    EXPECT_TRUE(f.waiter->IsCallScheduled<&Waiter::Ping>());
    // A typed call is known by its member function, so the name does not find it even though both
    // lead to Ping.
    EXPECT_FALSE(f.waiter->IsCallScheduled("Ping"));
    f.Frames(29);
    EXPECT_EQ(f.waiter->pinged, 0);
    f.Frames(1);
    EXPECT_EQ(f.waiter->pinged, 1);
    EXPECT_FALSE(f.waiter->IsCallScheduled<&Waiter::Ping>());
    // A named call that cancels the rest stops a typed one due after it.
    f.waiter->ScheduleCall("StopAndPing", 0.1);
    f.waiter->ScheduleCall<&Waiter::Ping>(0.1);
    f.Frames(10);
    EXPECT_EQ(f.waiter->pinged, 2);
}

TEST(ScheduledCalls, UnknownOperationIsRefused) {
    Fixture f;
    // Refused when it is scheduled, not later when it would be due.
    EXPECT_THROW(f.waiter->ScheduleCall("Nope", 1), std::logic_error);
}

}  // namespace
}  // namespace furrow::testing
