/*
 * Drives the event relays through small scenes and checks which of their lists run, in what order
 * and when. Listeners write names to a log that the stage keeps, and a test empties it between
 * phases, so a comparison covers just what ran since the last one. Relays are added and bound
 * before the scene starts, because some lists already run in the first frame. Trigger passes,
 * button clicks, collisions and cut-scenes are set off by hand, and time moves on only when a test
 * runs frames or seconds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../physics/PhysicsProbe.h"
#include "../physics/TractorFixture.h"
#include "../presentation/Stage.h"
#include "mechanics/ButtonEvent.h"
#include "mechanics/CollisionEvent.h"
#include "mechanics/DelayTriggerEvent.h"
#include "mechanics/TImelineEvents.h"
#include "mechanics/TimelineData.h"
#include "mechanics/TractorCustomEvents.h"
#include "mechanics/TriggerEvents.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/presentation/CutscenePlayer.h"
#include "platform/ui/Button.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// A scene with a trigger volume carrying the relays under test and a
// kinematic cart that tests push into it; every list a test binds writes
// its name to the log.
class RelayStage : public Stage {
public:
    RelayStage() {
        gate = &Add("Gate");
        gateBox = &AddBox(*gate, {2, 2, 2}, true);
        cart = &Add("Cart");
        // Parked 50 away, well clear of the gate, so that the gate hears only the touches a test
        // makes itself.
        cart->GetTransform().SetPosition({50, 0, 0});
        AddBody(*cart, true);
        cartBox = &AddBox(*cart, {1, 1, 1});
    }
    // The relays' last lists run when the scene goes: while the log still lives.
    ~RelayStage() { engine.Scenes().UnloadCurrent(); }

    void Bind(EventList& list, const std::string& name) {
        // The name is copied into the listener, since the caller's string is often a temporary
        // that is gone before the list runs. The listener also holds this, so the stage must
        // outlive the scene's lists.
        list.AddListener([this, name] { log.push_back(name); });
    }
    // The cart enters the gate at the next physics step and leaves at the one after.
    void Pass() {
        // Physics runs 50 steps a second, so the 0.1 s below covers about five of them: enough for
        // both the entry and the exit, and the next Pass starts as a fresh entry.
        engine.Module<Physics>().TouchTrigger(*gateBox, *cartBox);
        Seconds(0.1);
    }
    // Hands over the log and leaves it empty, so a later check does not see these entries again.
    Log Take() { return std::exchange(log, {}); }

    SceneObject* gate = nullptr;
    BoxCollider* gateBox = nullptr;
    SceneObject* cart = nullptr;
    BoxCollider* cartBox = nullptr;
    Log log;
};

// Call this before Start, otherwise the Create, Enabled and Begin lists run with nobody listening.
// The relay is returned so that a test can still set its times, flag and tag before the first
// frame.
TractorCustomEvents& AddCustomEvents(RelayStage& stage) {
    auto& relay = stage.gate->AddComponent<TractorCustomEvents>();
    stage.Bind(relay.CreateEvent, "Create");
    stage.Bind(relay.BeginEvent, "Begin");
    stage.Bind(relay.EnabledEvent, "Enabled");
    stage.Bind(relay.DisabledEvent, "Disabled");
    stage.Bind(relay.RemovedEvent, "Removed");
    stage.Bind(relay.TriggerEnterEvent, "Enter");
    stage.Bind(relay.TriggerExitEvent, "Exit");
    stage.Bind(relay.EventAfterTime, "AfterTime");
    return relay;
}

// The all-purpose relay's timed lists: what runs, and when.
struct TimedCase {
    const char* name;
    // While this is false, timeToDisable has no effect, as the first case shows with a time of 1 s
    // and a run of about 7 s.
    bool disableOrNot;
    float timeToDisable;
    float delayEventTime;
    std::function<void(RelayStage&)> act;  // after the first frame
    Log expected;                          // after the first frame's Create, Enabled, Begin
    bool activeAtEnd;
};
void PrintTo(const TimedCase& c, std::ostream* out) { *out << c.name; }

class CustomEventsTimed : public ::testing::TestWithParam<TimedCase> {};

TEST_P(CustomEventsTimed, RunsItsListsInOrder) {
    const TimedCase& c = GetParam();
    RelayStage stage;
    TractorCustomEvents& relay = AddCustomEvents(stage);
    relay.DisableOrNot = c.disableOrNot;
    relay.TimeToDisable = c.timeToDisable;
    relay.DelayEventTime = c.delayEventTime;
    stage.Start();
    // Taking the three opening entries here keeps them out of the expected log of every case.
    EXPECT_EQ(stage.Take(), (Log{"Create", "Enabled", "Begin"}));
    c.act(stage);
    EXPECT_EQ(stage.Take(), c.expected);
    EXPECT_EQ(stage.gate->ActiveSelf(), c.activeAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Relays, CustomEventsTimed,
    ::testing::Values(
        TimedCase{"NeverSwitchesItselfOffWithoutTheFlag", false, 1, 2,
                  [](RelayStage& s) {
                      // Stops just short of the 2 s delay. The dash marks that moment in the log,
                      // and the 0.1 s after it carries the clock to 2.05 s, so AfterTime has to
                      // land behind the dash.
                      s.Seconds(1.95);
                      s.log.push_back("-");
                      s.Seconds(0.1);
                      // Five more seconds show that the delayed list runs once and that the gate
                      // stays on.
                      s.Seconds(5);
                  },
                  {"-", "AfterTime"}, true},
        TimedCase{"SwitchesItselfOffBeforeTheDelayEnds", true, 1, 2, [](RelayStage& s) { s.Seconds(6); },
                  {"Disabled"}, false},
        TimedCase{"SwitchesItselfOffAfterTheDelayedList", true, 3, 2, [](RelayStage& s) { s.Seconds(4); },
                  {"AfterTime", "Disabled"}, false},
        TimedCase{"SwitchedOffFromOutsideTheDelayedListNeverRuns", false, 5, 2,
                  [](RelayStage& s) {
                      // Switched off halfway through the 2 s delay. Switching on again runs
                      // Enabled, but not Create or Begin, and the broken wait is neither resumed
                      // nor started afresh, although 5 s follow.
                      s.Seconds(1);
                      s.gate->SetActive(false);
                      s.Seconds(2);
                      s.gate->SetActive(true);
                      s.Seconds(5);
                  },
                  {"Disabled", "Enabled"}, true},
        TimedCase{"WaitsStandStillWhileTheGameIsStopped", false, 5, 2,
                  [](RelayStage& s) {
                      s.engine.SetTimeScale(0);
                      // 300 frames would be 5 s at 60 frames a second, more than the 2 s delay,
                      // but at time scale 0 they add nothing to the wait. The dash has to come
                      // before AfterTime to prove it.
                      s.Frames(300);
                      s.log.push_back("-");
                      s.engine.SetTimeScale(1);
                      // A little over 2 s, so the whole delay is still served after the stop.
                      s.Seconds(2.05);
                  },
                  {"-", "AfterTime"}, true}),
    CaseName());

TEST(CustomEvents, DestroyedItSwitchesOffRunsItsLastListAndNothingLater) {
    RelayStage stage;
    AddCustomEvents(stage).DelayEventTime = 2;
    stage.Start();
    stage.Take();
    stage.engine.Destroy(*stage.gate);
    stage.Frames(1);
    // Runs past the 2 s delay: an AfterTime still pending after the destruction would turn up in
    // the log.
    stage.Seconds(3);
    EXPECT_EQ(stage.Take(), (Log{"Disabled", "Removed"}));
}

// Which colliders a relay's trigger lists answer: the tag must match exactly.
struct TagCase {
    const char* name;
    const char* detect;  // TriggerTagToDetect
    const char* cartTag;
    bool heard;
};
void PrintTo(const TagCase& c, std::ostream* out) { *out << c.name; }

class CustomEventsTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(CustomEventsTags, EveryPassRunsEnterAndExitAgain) {
    const TagCase& c = GetParam();
    RelayStage stage;
    TractorCustomEvents& relay = AddCustomEvents(stage);
    relay.TriggerTagToDetect = c.detect;
    stage.cart->SetTag(c.cartTag);
    stage.Start();
    stage.Take();
    // Three passes in a row, so a relay that answered only its first visitor would come up four
    // entries short.
    for (int i = 0; i < 3; ++i) stage.Pass();
    EXPECT_EQ(stage.Take(), c.heard ? (Log{"Enter", "Exit", "Enter", "Exit", "Enter", "Exit"}) : Log{});
}

// Case counts: "player" and "PLAYER" are not "Player". The tag asked for replaces the default
// meaning altogether, so a relay set to "Trolley" ignores the player.
INSTANTIATE_TEST_SUITE_P(Relays, CustomEventsTags,
                         ::testing::Values(TagCase{"ThePlayer", "Player", "Player", true},
                                           TagCase{"LowerCase", "Player", "player", false},
                                           TagCase{"UpperCase", "Player", "PLAYER", false},
                                           TagCase{"AnotherTagSetInTheScene", "Trolley", "Trolley", true},
                                           TagCase{"ThePlayerWhenAnotherIsAsked", "Trolley", "Player", false},
                                           TagCase{"Untagged", "Player", "Untagged", false}),
                         CaseName());

// A cart with the given tag drives into a TriggerEvents volume, stays three
// steps and drives out again: only the "Player" tag, exactly, runs the lists.
TEST(TriggerEventsRelay, OnlyThePlayerTagEntersStaysAndLeaves) {
    struct Case {
        const char* tag;
        // How often each list is expected to have run by the end of the whole drive, in and out.
        int enters, stays, exits;
    };
    for (Case c : {Case{"Player", 1, 4, 1}, Case{"player", 0, 0, 0}, Case{"Untagged", 0, 0, 0},
                   Case{"Sittractor", 0, 0, 0}}) {
        Engine engine;
        auto gate = ObjectAt("Gate", {});
        AddBox(*gate, {2, 2, 2}, true);
        auto& relay = gate->AddComponent<TriggerEvents>();
        int enters = 0, stays = 0, exits = 0;
        relay.EnterEvent.AddListener([&] { ++enters; });
        relay.StayEvent.AddListener([&] { ++stays; });
        relay.ExitEvent.AddListener([&] { ++exits; });
        auto cart = ObjectAt("Cart", {10, 0, 0});
        cart->SetTag(c.tag);
        AddBody(*cart, true);
        AddBox(*cart, {1, 1, 1});
        // Taken before the cart is moved into roots; the object itself stays at the same address,
        // so the reference remains good.
        SceneObject& cartRef = *cart;
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(gate));
        roots.push_back(std::move(cart));
        ActivatePhysicsScene(engine, std::move(roots));
        // One step with the cart still outside, so the jump that follows is a real entry and not
        // an overlap present from the start.
        RunSteps(engine, 1);
        cartRef.GetTransform().SetPosition({0, 0, 0});
        RunSteps(engine, 4);
        EXPECT_EQ(enters, c.enters) << c.tag;
        // The cart is still inside, so an exit counted here would have come too early.
        EXPECT_EQ(exits, 0) << c.tag;
        cartRef.GetTransform().SetPosition({10, 0, 0});
        RunSteps(engine, 2);
        // Checked again after the cart has left, since leaving must not count as a second entry.
        EXPECT_EQ(enters, c.enters) << c.tag;
        EXPECT_EQ(stays, c.stays) << c.tag;
        EXPECT_EQ(exits, c.exits) << c.tag;
    }
}

// A mission's own trigger (VehicleOnly) answers a vehicle, parked or
// driven, never the walking driver, though all carry the "Player" tag;
// without it, a relay answers each of them. Both trigger relays the same way.
TEST(VehicleOnlyRelays, AnswerAVehicleAndNotTheWalkingDriver) {
    struct Case {
        const char* name;
        bool vehicleOnly;
        bool walking;  // the walking driver enters, else a tractor
        bool heard;
    };
    const Case cases[] = {
        {"WalkingDriver", true, true, false},
        {"Tractor", true, false, true},
        {"AnyWalkingDriver", false, true, true},
        {"AnyTractor", false, false, true},
    };
    for (const Case& c : cases) {
        // Runs each row once with TriggerEvents and once with TractorCustomEvents, with the same
        // expected answer.
        for (bool custom : {false, true}) {
            RelayStage stage;
            if (custom) {
                auto& relay = stage.gate->AddComponent<TractorCustomEvents>();
                relay.VehicleOnly = c.vehicleOnly;
                stage.Bind(relay.TriggerEnterEvent, "Enter");
                stage.Bind(relay.TriggerExitEvent, "Exit");
            } else {
                auto& relay = stage.gate->AddComponent<TriggerEvents>();
                relay.VehicleOnly = c.vehicleOnly;
                stage.Bind(relay.EnterEvent, "Enter");
                stage.Bind(relay.ExitEvent, "Exit");
            }
            // Placed 100 away from the gate, so it enters only when its collider is handed to
            // TouchTrigger below.
            SceneObject& tractor = stage.Root(MakeTractor("Tractor", {100, 0, 0}));
            tractor.SetTag("Player");
            // Both visitors carry the tag the relays listen for, so a difference in the outcome
            // can come only from VehicleOnly.
            stage.cart->SetTag("Player");
            stage.Start();
            // The cart plays the walking driver: it has a body and a collider but nothing that
            // makes it a vehicle.
            Collider& entering =
                c.walking ? static_cast<Collider&>(*stage.cartBox) : *tractor.GetComponent<BoxCollider>();
            stage.engine.Module<Physics>().TouchTrigger(*stage.gateBox, entering);
            stage.Seconds(0.1);
            EXPECT_EQ(stage.Take(), c.heard ? (Log{"Enter", "Exit"}) : Log{})
                << c.name << (custom ? " (TractorCustomEvents)" : " (TriggerEvents)");
        }
    }
}

// No list has a listener here. The point is that firing an empty list is harmless on every path:
// start, trigger, delay, click, collision and switch-off.
TEST(EmptyRelays, RunEveryHookAndDoNothing) {
    RelayStage stage;
    stage.cart->SetTag("Player");
    auto& custom = stage.gate->AddComponent<TractorCustomEvents>();
    custom.DisableOrNot = true;
    // The delayed list comes due at 1 s and the switch-off at 3 s, both inside the time run below,
    // so both hooks are reached.
    custom.TimeToDisable = 3;
    custom.DelayEventTime = 1;
    stage.gate->AddComponent<TriggerEvents>();
    auto& delay = stage.gate->AddComponent<DelayTriggerEvent>();
    auto& collision = stage.gate->AddComponent<CollisionEvent>();
    auto& button = stage.Add("Button").AddComponent<Button>();
    auto& buttonEvent = stage.gate->AddComponent<ButtonEvent>();
    buttonEvent.Drive = &button;
    stage.Start();
    // Has to come before the collision, because CollisionEvent takes the "Player" tag off the cart
    // and the trigger relays would then ignore it.
    stage.Pass();
    delay.DelayTrigger(0);
    buttonEvent.ButtonAssignEvent();
    EXPECT_TRUE(button.Click());
    // The collision is built by hand and passed straight to the relay, so no physical contact is
    // needed.
    Collision hit;
    hit.object = stage.cart;
    collision.OnCollisionEnter(hit);
    stage.Seconds(4);
    EXPECT_FALSE(stage.gate->ActiveSelf());
    EXPECT_TRUE(stage.engine.Faults().empty());
}

TEST(DelayRelay, EachCallWaitsOnItsOwnAndZeroMeansTheNextFrame) {
    RelayStage stage;
    auto& relay = stage.gate->AddComponent<DelayTriggerEvent>();
    stage.Bind(relay.DelayEvent, "Delayed");
    stage.Start();

    // Even a delay of zero does not run the list inside the call, which is why the log is still
    // empty before the next frame.
    relay.DelayTrigger(0);
    EXPECT_EQ(stage.Take(), Log{});
    stage.Frames(1);
    EXPECT_EQ(stage.Take(), Log{"Delayed"});

    // The longer wait is asked for first. If the calls shared one timer, the second would replace
    // the first and only one entry would follow.
    relay.DelayTrigger(2);
    relay.DelayTrigger(1);
    // The clock stands at 0.98 s here, just before the shorter wait ends, then at 1.03 s and
    // finally at 2.03 s, past the longer one.
    stage.Seconds(0.98);
    EXPECT_EQ(stage.Take(), Log{});
    stage.Seconds(0.05);
    EXPECT_EQ(stage.Take(), Log{"Delayed"});
    stage.Seconds(1);
    EXPECT_EQ(stage.Take(), Log{"Delayed"});
}

TEST(DelayRelay, SwitchedOffBeforeItsDelayEndsItNeverRuns) {
    RelayStage stage;
    auto& relay = stage.gate->AddComponent<DelayTriggerEvent>();
    stage.Bind(relay.DelayEvent, "Delayed");
    stage.Start();
    relay.DelayTrigger(2);
    stage.Seconds(1);
    // Switched off at 1 s of a 2 s wait. The 3 s run after switching on again would cover either
    // the remaining second or a full new wait, and neither may happen.
    stage.gate->SetActive(false);
    stage.Frames(1);
    stage.gate->SetActive(true);
    stage.Seconds(3);
    EXPECT_EQ(stage.Take(), Log{});
}

TEST(ButtonRelay, ShowsTheButtonAndEachAssignmentAddsARunPerClick) {
    RelayStage stage;
    // Created switched off, so that finding it on later is the work of ButtonAssignEvent.
    SceneObject& buttonObject = stage.Add("Drive", false);
    auto& button = buttonObject.AddComponent<Button>();
    auto& relay = stage.gate->AddComponent<ButtonEvent>();
    relay.Drive = &button;
    stage.Bind(relay.ButtonEvents, "Clicked");
    stage.Start();

    relay.ButtonAssignEvent();
    EXPECT_TRUE(buttonObject.ActiveSelf());
    // A second assignment does not replace the first; it adds another listener, so the single
    // click below runs the list twice.
    relay.ButtonAssignEvent();
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(stage.Take(), (Log{"Clicked", "Clicked"}));

    // The button outlives the relay: its clicks then reach nothing.
    stage.engine.Destroy(*stage.gate);
    stage.Frames(1);
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(stage.Take(), Log{});
}

TEST(CollisionRelay, FiresOnceForThePlayerAndTakesItsTagAway) {
    RelayStage stage;
    SceneObject& wall = stage.Add("Wall");
    auto& relay = wall.AddComponent<CollisionEvent>();
    stage.Bind(relay.EnterEvent, "Hit");
    auto& trigger = stage.gate->AddComponent<TriggerEvents>();
    stage.Bind(trigger.EnterEvent, "Gate");
    stage.cart->SetTag("Player");
    SceneObject& other = stage.Add("Other");
    // Lower case on purpose: it must neither fire the relay nor use up its one hit.
    other.SetTag("player");
    stage.Start();

    Collision byOther;
    byOther.object = &other;
    relay.OnCollisionEnter(byOther);
    EXPECT_EQ(stage.Take(), Log{});

    Collision byCart;
    byCart.object = stage.cart;
    relay.OnCollisionEnter(byCart);
    EXPECT_EQ(stage.cart->Tag(), "Untagged");
    // The same cart hits again, but it is now "Untagged", so the relay stays silent.
    relay.OnCollisionEnter(byCart);
    // Losing the tag reaches further than the wall: the gate's TriggerEvents, which answers
    // "Player", no longer hears the cart either.
    stage.Pass();
    EXPECT_EQ(stage.Take(), Log{"Hit"});
}

// A cut-scene of three seconds with its relay; the view switch bound to its end.
class CutsceneStage : public RelayStage {
public:
    CutsceneStage() {
        director = &Add("Director");
        player = &director->AddComponent<CutscenePlayer>();
        player->duration = 3;
        events = &Add("Events").AddComponent<TImelineEvents>();
        // The relay learns of the start and the end through this player, so it is set before the
        // scene starts.
        events->Director = player;
        Bind(events->StartEvent, "Start");
        Bind(events->EndEvent, "End");
    }
    SceneObject* director = nullptr;
    CutscenePlayer* player = nullptr;
    TImelineEvents* events = nullptr;
};

TEST(CutsceneRelay, RunsItsListsWhenTheCutsceneStartsAndEnds) {
    CutsceneStage stage;
    stage.Start();
    stage.Frames(1);
    EXPECT_EQ(TImelineEvents::Instance(stage.engine), stage.events);
    EXPECT_EQ(stage.Take(), Log{"Start"});
    // Still within the 3 s of the cut-scene; the 0.2 s that follow carry it over the end.
    stage.Seconds(2.9);
    EXPECT_EQ(stage.Take(), Log{});
    stage.Seconds(0.2);
    EXPECT_EQ(stage.Take(), Log{"End"});
}

TEST(CutsceneRelay, ACutsceneStoppedEarlyEndsOnceThere) {
    CutsceneStage stage;
    stage.Start();
    stage.Seconds(1);
    stage.Take();
    // Stop runs the End list within the call, as no frame passes before the check.
    stage.player->Stop();
    EXPECT_EQ(stage.Take(), Log{"End"});
    // Goes past the moment at which the cut-scene would have ended by itself, where a second End
    // could appear.
    stage.Seconds(3);
    EXPECT_EQ(stage.Take(), Log{});
}

TEST(CutsceneRelay, GoneItHearsNothingAndTheLastCreatedIsInstance) {
    CutsceneStage stage;
    // Created after the stage's own relay, so it takes over as Instance. Once it is destroyed,
    // Instance gives null and does not fall back to the first relay, which is still there.
    auto& second = stage.Add("Second").AddComponent<TImelineEvents>();
    second.Director = stage.player;
    stage.Bind(second.EndEvent, "SecondEnd");
    stage.Start();
    EXPECT_EQ(TImelineEvents::Instance(stage.engine), &second);
    stage.engine.Destroy(second.Object());
    stage.Frames(1);
    EXPECT_EQ(TImelineEvents::Instance(stage.engine), nullptr);
    // Drops whatever the start logged, so the next check holds only the answer to Stop.
    // "SecondEnd" must be missing from it, as the destroyed relay no longer listens to the player.
    stage.Take();
    stage.player->Stop();
    EXPECT_EQ(stage.Take(), Log{"End"});
}

TEST(CutsceneView, TheEndHandsTheViewBackAndTheStartChangesNothing) {
    RelayStage stage;
    auto& view = stage.Add("View").AddComponent<TimelineData>();
    // Pairs each field of the view with its state during the cut-scene: camera, director and
    // cut-scene UI on, and the player's camera, UI and body off. One table then serves to fill the
    // fields and to check them.
    const std::vector<std::pair<SceneObject* TimelineData::*, bool>> objects = {
        {&TimelineData::TimelineCamera, true}, {&TimelineData::TimelineDirector, true},
        {&TimelineData::TimelineUI, true},     {&TimelineData::PlayerCam, false},
        {&TimelineData::PlayerUI, false},      {&TimelineData::Player, false}};
    // Each object is created in the state the cut-scene needs, so a start that changes nothing
    // leaves the table true, and the end must turn every entry round.
    for (const auto& [field, active] : objects) view.*field = &stage.Add("Object", active);
    stage.Start();

    view.TimelineStartEvent();
    for (const auto& [field, active] : objects) EXPECT_EQ((view.*field)->ActiveSelf(), active);
    view.TimelineEndEvent();
    for (const auto& [field, active] : objects) EXPECT_EQ((view.*field)->ActiveSelf(), !active);
}

}  // namespace
}  // namespace furrow::testing
