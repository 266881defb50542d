#include <gtest/gtest.h>

#include "PhysicsProbe.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// A static trigger "Gate" and a kinematic cart standing in it.
struct GateAndCart {
    Engine engine;
    Log log;
    SceneObject* gate = nullptr;
    SceneObject* cart = nullptr;

    GateAndCart() {
        auto gateObject = ObjectAt("Gate", {});
        AddBox(*gateObject, {2, 2, 2}, true);
        AddProbe(*gateObject, log);
        auto cartObject = ObjectAt("Cart", {});
        AddBody(*cartObject, true);
        AddBox(*cartObject, {1, 1, 1});
        AddProbe(*cartObject, log);
        // The raw pointers are taken before the owners are moved into the scene. Moving a
        // unique_ptr leaves the object at its address, so they stay valid until the object is
        // destroyed.
        gate = gateObject.get();
        cart = cartObject.get();
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(gateObject));
        roots.push_back(std::move(cartObject));
        ActivatePhysicsScene(engine, std::move(roots));
    }
    // Clears first and returns a copy, so each result holds the lines of one step only, and lines
    // logged by frames run in between are discarded.
    Log Step() {
        log.clear();
        RunSteps(engine, 1);
        return log;
    }
};

TEST(TriggerEvents, EnterAndStayOnTheFirstStepThenStayEveryStep) {
    GateAndCart s;
    EXPECT_EQ(s.Step(), (Log{"Gate.Enter(Cart)", "Cart.Enter(Gate)", "Gate.Stay(Cart)", "Cart.Stay(Gate)"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.Step(), (Log{"Gate.Stay(Cart)", "Cart.Stay(Gate)"}));
}

struct LeaveCase {
    const char* name;
    std::function<void(GateAndCart&)> act;
    Log leaveStep;
};
void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class TriggerLeave : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(TriggerLeave, ComesAtTheNextStepAndOnlyOnce) {
    GateAndCart s;
    // The pair has to be entered first, or there would be nothing to leave.
    s.Step();
    GetParam().act(s);
    EXPECT_EQ(s.Step(), GetParam().leaveStep);
    // An empty second step shows that the leave is not repeated and that no stay follows it.
    EXPECT_EQ(s.Step(), Log{});
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerLeave,
    ::testing::Values(
        LeaveCase{"MovingOut", [](GateAndCart& s) { s.cart->GetTransform().SetPosition({5, 0, 0}); },
                  {"Gate.Leave(Cart)", "Cart.Leave(Gate)"}},
        LeaveCase{"SwitchingTheCollidersOff",
                  [](GateAndCart& s) { s.cart->GetComponent<BoxCollider>()->SetEnabled(false); },
                  {"Gate.Leave(Cart)", "Cart.Leave(Gate)"}},
        LeaveCase{"SwitchingTheTriggerOff",
                  [](GateAndCart& s) { s.gate->GetComponent<BoxCollider>()->SetEnabled(false); },
                  {"Gate.Leave(Cart)", "Cart.Leave(Gate)"}},
        // A deactivated object's behaviours hear nothing; the other side does.
        LeaveCase{"DeactivatingTheCart", [](GateAndCart& s) { s.cart->SetActive(false); }, {"Gate.Leave(Cart)"}},
        // Destruction is carried out at the end of the frame.
        LeaveCase{"DestroyingTheCart",
                  [](GateAndCart& s) {
                      // Destroy only marks the cart, so a whole frame must pass before it is gone.
                      // Should that frame also run a physics step, its stays are cleared by the
                      // next Step. The fixture's cart pointer must not be used after this.
                      s.engine.Destroy(*s.cart);
                      s.engine.RunFrame();
                  },
                  {"Gate.Leave(Cart)"}},
        LeaveCase{"SwitchingTheCartBodyOff",
                  // Without its body the cart is static: static with static makes no pair.
                  [](GateAndCart& s) { s.cart->GetComponent<Rigidbody>()->SetEnabled(false); },
                  {"Gate.Leave(Cart)", "Cart.Leave(Gate)"}}),
    CaseName());

TEST(TriggerEvents, SwitchedOffAndOnBetweenStepsLeavesAndEntersAgain) {
    GateAndCart s;
    s.Step();
    auto* box = s.cart->GetComponent<BoxCollider>();
    // No step runs while the box is off, yet the switch is not lost: the old pair leaves and a new
    // one enters, all within the next step. The leaves come first, so a receiver that counts what
    // is inside it goes 1, 0, 1 and not 1, 2, 1.
    box->SetEnabled(false);
    box->SetEnabled(true);
    EXPECT_EQ(s.Step(), (Log{"Gate.Leave(Cart)", "Cart.Leave(Gate)", "Gate.Enter(Cart)", "Cart.Enter(Gate)",
                             "Gate.Stay(Cart)", "Cart.Stay(Gate)"}));
}

// A behaviour switched off hears nothing of the pairs its object is in,
// while the other side goes on hearing them.
TEST(TriggerEvents, ABehaviourSwitchedOffHearsNoEnterStayOrLeave) {
    GateAndCart s;
    s.cart->GetComponent<PhysicsProbe>()->SetEnabled(false);
    EXPECT_EQ(s.Step(), (Log{"Gate.Enter(Cart)", "Gate.Stay(Cart)"}));
    EXPECT_EQ(s.Step(), (Log{"Gate.Stay(Cart)"}));
    s.cart->GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(s.Step(), (Log{"Gate.Leave(Cart)"}));
}

// The implement's trigger is part of the tractor's body: the callbacks go to
// the implement, to the tractor and to the patch.
TEST(TriggerEvents, ReachTheCollidersObjectAndItsBodysObject) {
    Engine engine;
    Log log;
    auto tractor = ObjectAt("Tractor", {});
    AddBody(*tractor, true);
    AddProbe(*tractor, log).recordStays = false;
    SceneObject& implement = tractor->CreateChild("Implement");
    implement.GetTransform().SetLocalPosition({0, 0, -2});
    // The tractor has no collider of its own, so what it hears can only come through this child's
    // volume. Both volumes are triggers, and the tractor's kinematic body is what lets them pair.
    auto& volume = AddBox(implement, {2, 1, 1}, true);
    AddProbe(implement, log).recordStays = false;
    auto patch = ObjectAt("Patch", {0, 0, -2});
    AddBox(*patch, {1, 0.2f, 1}, true);
    AddProbe(*patch, log).recordStays = false;
    // Taken while the tractor is still owned here; the local pointer is null after the move below.
    Rigidbody& body = *tractor->GetComponent<Rigidbody>();
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(tractor));
    roots.push_back(std::move(patch));
    ActivatePhysicsScene(engine, std::move(roots));
    RunSteps(engine, 1);
    // The patch hears once, and the name it gets is that of the collider's object, Implement, not
    // of the body's object, Tractor.
    EXPECT_EQ(log, (Log{"Implement.Enter(Patch)", "Tractor.Enter(Patch)", "Patch.Enter(Implement)"}));
    EXPECT_EQ(volume.AttachedRigidbody(), &body);
}

// Two working volumes meet one patch in the same step: the first retags it,
// and the second already reads the new tag, as the field work relies on.
TEST(TriggerEvents, ATagChangedInACallbackIsSeenByTheNextOne) {
    Engine engine;
    Log log;
    int worked = 0;
    auto tractor = ObjectAt("Tractor", {});
    AddBody(*tractor, true);
    for (const char* name : {"Plough", "Seeder"}) {
        SceneObject& part = tractor->CreateChild(name);
        AddBox(part, {1, 1, 1}, true);
        // Both parts sit at the tractor's origin and overlap the patch, so each gets an enter in
        // the first step. Whichever runs first finds the tag and replaces it, and the other then
        // finds no match. Tags read once for the whole step would bring the count to 2.
        AddProbe(part, log).onEnter = [&worked](PhysicsProbe&, Collider& other) {
            if (other.Object().CompareTag("Plogh")) {
                ++worked;
                other.Object().SetTag("Untagged");
            }
        };
    }
    auto patch = ObjectAt("Patch", {});
    patch->SetTag("Plogh");
    AddBox(*patch, {1, 0.2f, 1}, true);
    SceneObject& patchRef = *patch;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(tractor));
    roots.push_back(std::move(patch));
    ActivatePhysicsScene(engine, std::move(roots));
    RunSteps(engine, 2);
    EXPECT_EQ(worked, 1);
    EXPECT_EQ(patchRef.Tag(), "Untagged");
}

// A trigger switches itself off in its first enter (as a finished field
// does): the other enters owed to it in that step are dropped, and only the
// pair that was announced leaves.
TEST(TriggerEvents, ACallbackMaySwitchOffItsOwnTrigger) {
    Engine engine;
    Log log;
    auto field = ObjectAt("Field", {});
    AddBox(*field, {4, 1, 4}, true);
    // The probe logs its enter before it calls onEnter, so "Field.Enter(First)" is written
    // although the trigger goes off in the same call.
    AddProbe(*field, log).onEnter = [](PhysicsProbe& self, Collider&) {
        self.Object().GetComponent<BoxCollider>()->SetEnabled(false);
    };
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(field));
    for (const char* name : {"First", "Second"}) {
        auto cart = ObjectAt(name, {});
        AddBody(*cart, true);
        AddBox(*cart, {1, 1, 1});
        AddProbe(*cart, log).recordStays = false;
        roots.push_back(std::move(cart));
    }
    ActivatePhysicsScene(engine, std::move(roots));
    RunSteps(engine, 1);
    // First still gets its side of the pair after the field has gone off. The field records stays,
    // so their absence here shows that a pair switched off during the enters gets none in that
    // step.
    EXPECT_EQ(log, (Log{"Field.Enter(First)", "First.Enter(Field)"}));
    log.clear();
    // The second of these steps would expose a repeated leave, or a late one for Second, which was
    // never announced.
    RunSteps(engine, 2);
    EXPECT_EQ(log, (Log{"Field.Leave(First)", "First.Leave(Field)"}));
}

// A stay callback switches off a collider whose stay is still to come: its
// stays that step are dropped, it leaves at the next, and the pairs after it
// still stay.
TEST(TriggerEvents, AStayCallbackMaySwitchOffALaterPair) {
    Engine engine;
    Log log;
    auto field = ObjectAt("Field", {});
    AddBox(*field, {4, 1, 4}, true);
    PhysicsProbe& fieldProbe = AddProbe(*field, log);
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(field));
    std::vector<SceneObject*> carts;
    for (const char* name : {"First", "Second", "Third"}) {
        auto cart = ObjectAt(name, {});
        AddBody(*cart, true);
        AddBox(*cart, {1, 1, 1});
        AddProbe(*cart, log);
        carts.push_back(cart.get());
        roots.push_back(std::move(cart));
    }
    ActivatePhysicsScene(engine, std::move(roots));
    RunSteps(engine, 1);
    log.clear();
    fieldProbe.onStay = [&](PhysicsProbe&, Collider& other) {
        if (&other.Object() == carts[0]) carts[1]->GetComponent<BoxCollider>()->SetEnabled(false);
    };
    RunSteps(engine, 1);
    EXPECT_EQ(log, (Log{"Field.Stay(First)", "First.Stay(Field)", "Field.Stay(Third)", "Third.Stay(Field)"}));
    log.clear();
    RunSteps(engine, 1);
    EXPECT_EQ(log, (Log{"Field.Leave(Second)", "Second.Leave(Field)", "Field.Stay(First)", "First.Stay(Field)",
                        "Field.Stay(Third)", "Third.Stay(Field)"}));
}

// A body's object meets one pair after another in a step (the areas have no
// stay receivers of their own); a receiver its stay callback adds hears the
// pairs still to come in that step.
TEST(TriggerEvents, AReceiverAddedInAStayHearsTheLaterPairs) {
    Engine engine;
    Log log;
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (const char* name : {"A", "B"}) {
        auto area = ObjectAt(name, {});
        AddBox(*area, {4, 1, 4}, true);
        roots.push_back(std::move(area));
    }
    auto cart = ObjectAt("Cart", {});
    AddBody(*cart, true);
    AddBox(*cart, {1, 1, 1});
    PhysicsProbe& probe = AddProbe(*cart, log);
    SceneObject& cartRef = *cart;
    roots.push_back(std::move(cart));
    ActivatePhysicsScene(engine, std::move(roots));
    RunSteps(engine, 1);
    log.clear();
    probe.onStay = [&](PhysicsProbe& self, Collider&) {
        self.onStay = nullptr;
        AddProbe(cartRef, log);
    };
    RunSteps(engine, 1);
    EXPECT_EQ(log, (Log{"Cart.Stay(A)", "Cart.Stay(B)", "Cart.Stay(B)"}));
}

TEST(TriggerEvents, AReplacedSceneOwesNoLeaves) {
    GateAndCart s;
    s.Step();
    // By itself this would owe the gate a leave at the next step, as in the DeactivatingTheCart
    // case; replacing the scene before that step drops the debt.
    s.cart->SetActive(false);
    s.engine.Scenes().Activate(std::make_unique<Scene>());
    EXPECT_EQ(s.Step(), Log{});
}

TEST(TriggerEvents, ATouchEntersOnceAndLeavesAtTheNextStep) {
    GateAndCart s;
    // Moved away before any step has run, so the touch is the only thing that can make the pair.
    // It then ends without either object moving.
    s.cart->GetTransform().SetPosition({10, 0, 0});
    s.Step();
    s.engine.Module<Physics>().TouchTrigger(*s.gate->GetComponent<BoxCollider>(), *s.cart->GetComponent<BoxCollider>());
    EXPECT_EQ(s.Step(), (Log{"Gate.Enter(Cart)", "Cart.Enter(Gate)", "Gate.Stay(Cart)", "Cart.Stay(Gate)"}));
    EXPECT_EQ(s.Step(), (Log{"Gate.Leave(Cart)", "Cart.Leave(Gate)"}));
}

}  // namespace
}  // namespace furrow::testing
