/*
 * Builds small scenes, runs the engine by hand a frame at a time and checks which steps the
 * components received, and in what order. The cases in the table share one path: build the roots,
 * put them in place, let a frame settle, clear the log, act, run more frames and compare the log.
 * Further tests cover loading, lookups, transforms and child order, and use small counting
 * components to check which step lists a class stays on.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Reflection.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

struct LifeCase {
    const char* name;
    // Builds the scene's roots.
    std::function<std::vector<std::unique_ptr<SceneObject>>(Log&)> build;
    // Acts after one settled frame; the log is cleared just before.
    std::function<void(Engine&, Scene&)> act;
    // Zero where the expected steps come from the act itself, as when a scene is replaced.
    int framesAfter;
    Log expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LifeCase& c, std::ostream* out) { *out << c.name; }

// The child's own flag is on either way, so switching on an inactive parent brings both into play.
std::vector<std::unique_ptr<SceneObject>> ParentAndChild(Log& log, bool parentActive) {
    auto parent = RecordedObject("Parent", log, parentActive);
    parent->AddChild(RecordedObject("Child", log));
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(parent));
    return roots;
}

std::vector<std::unique_ptr<SceneObject>> Siblings(Log& log) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(RecordedObject("A", log));
    roots.push_back(RecordedObject("B", log));
    return roots;
}

SceneObject& Root(Scene& scene, size_t i) { return *scene.roots[i]; }

// An expected list covers the act and the frames after it, not the load or the settled frame. In
// the first case the parent gets Created and Enabled before the child gets either, while FirstRun,
// Frame and Late are passes that reach both objects before the next pass starts.
const LifeCase kCases[] = {
    {"FirstActivationOfNestedObject", [](Log& log) { return ParentAndChild(log, false); },
     [](Engine&, Scene& s) { Root(s, 0).SetActive(true); }, 1,
     {"Parent.Created", "Parent.Enabled", "Child.Created", "Child.Enabled", "Parent.FirstRun", "Child.FirstRun",
      "Parent.Frame", "Child.Frame", "Parent.Late", "Child.Late"}},
    {"DeactivatingParentDisablesChildren", [](Log& log) { return ParentAndChild(log, true); },
     [](Engine&, Scene& s) { Root(s, 0).SetActive(false); }, 1, {"Parent.Disabled", "Child.Disabled"}},
    {"ReactivatingRunsNoSecondCreateOrFirstRun", [](Log& log) { return ParentAndChild(log, true); },
     [](Engine&, Scene& s) {
         // Both switches work at once, with no frame between them, so the log shows the pair going
         // off and on again. Created and FirstRun were already spent at load and in the settled
         // frame.
         Root(s, 0).SetActive(false);
         Root(s, 0).SetActive(true);
     },
     1,
     {"Parent.Disabled", "Child.Disabled", "Parent.Enabled", "Child.Enabled", "Parent.Frame", "Child.Frame",
      "Parent.Late", "Child.Late"}},
    {"ChildInactiveItselfStaysOut", [](Log& log) { return ParentAndChild(log, false); },
     [](Engine&, Scene& s) {
         // Has to come before the parent is switched on: the child is then not active at any
         // moment and logs nothing, not even Created.
         Root(s, 0).Child(0).SetActive(false);
         Root(s, 0).SetActive(true);
     },
     1, {"Parent.Created", "Parent.Enabled", "Parent.FirstRun", "Parent.Frame", "Parent.Late"}},
    {"SwitchingComponentOffAndOn", [](Log& log) { return Siblings(log); },
     [](Engine&, Scene& s) {
         RecorderOf(Root(s, 0)).SetEnabled(false);
         RecorderOf(Root(s, 0)).SetEnabled(true);
         RecorderOf(Root(s, 1)).SetEnabled(false);
     },
     1, {"A.Disabled", "A.Enabled", "B.Disabled", "A.Frame", "A.Late"}},
    {"ObjectCreatedDuringFrameRunsFirstLaterThatFrame", [](Log& log) { return Siblings(log); },
     [](Engine&, Scene& s) {
         Recorder& a = RecorderOf(Root(s, 0));
         a.actOn = "Frame";
         // Record writes "A.Frame" before it acts and empties the action as it runs it, so one
         // object is added although two frames follow. New is created and enabled inside AddChild,
         // misses the Frame pass under way, gets FirstRun before the Late pass and has its first
         // Frame in the next frame.
         a.action = [](Recorder& self) { self.Object().AddChild(RecordedObject("New", *self.log)); };
     },
     2,
     {"A.Frame", "New.Created", "New.Enabled", "B.Frame", "New.FirstRun", "A.Late", "B.Late", "New.Late",
      "A.Frame", "B.Frame", "New.Frame", "A.Late", "B.Late", "New.Late"}},
    {"ObjectDestroyedDuringFrameGoesAtItsEnd", [](Log& log) { return Siblings(log); },
     [](Engine& e, Scene& s) {
         Recorder& a = RecorderOf(Root(s, 0));
         a.actOn = "Frame";
         SceneObject* b = &Root(s, 1);
         // Destroy takes effect at the end of the frame: B still gets Frame and Late, then
         // Disabled and Destroyed. The action runs once, so the pointer is not used in the second
         // frame, when B is gone.
         a.action = [&e, b](Recorder&) { e.Destroy(*b); };
     },
     2,
     {"A.Frame", "B.Frame", "A.Late", "B.Late", "B.Disabled", "B.Destroyed", "A.Frame", "A.Late"}},
    {"SiblingDeactivatedDuringFrameIsSkipped", [](Log& log) { return Siblings(log); },
     [](Engine&, Scene& s) {
         Recorder& a = RecorderOf(Root(s, 0));
         a.actOn = "Frame";
         SceneObject* b = &Root(s, 1);
         // Unlike Destroy, this works at once: B is disabled inside A's Frame and gets neither
         // Frame nor Late in that frame.
         a.action = [b](Recorder&) { b->SetActive(false); };
     },
     1, {"A.Frame", "B.Disabled", "A.Late"}},
    {"SceneReplacedDestroysEverything", [](Log& log) { return ParentAndChild(log, true); },
     [](Engine& e, Scene&) { ActivateScene(e, {}, "Next"); }, 0,
     {"Parent.Disabled", "Child.Disabled", "Parent.Destroyed", "Child.Destroyed"}},
    {"NeverActiveObjectIsNeverCreatedNorDestroyed", [](Log& log) { return ParentAndChild(log, false); },
     [](Engine& e, Scene&) { ActivateScene(e, {}, "Next"); }, 0, {}},
};

class LifeSteps : public ::testing::TestWithParam<LifeCase> {};

TEST_P(LifeSteps, RunInOrder) {
    const LifeCase& c = GetParam();
    Log log;  // outlives the engine, whose shutdown still records
    Engine engine;
    ActivateScene(engine, c.build(log));
    // Not to be used after the act, since a case may replace the scene.
    Scene& scene = *engine.Scenes().Current();
    // Spends the FirstRun step of whatever is active at load, so the log compared later shows what
    // the act causes.
    engine.RunFrame();
    log.clear();
    c.act(engine, scene);
    for (int i = 0; i < c.framesAfter; ++i) engine.RunFrame();
    EXPECT_EQ(log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Engine, LifeSteps, ::testing::ValuesIn(kCases),
                         CaseName());

TEST(LifeStepsAtLoad, ActiveObjectsAreCreatedAndEnabledBeforeTheFirstFrame) {
    Log log;  // outlives the engine, whose shutdown still records
    Engine engine;
    ActivateScene(engine, ParentAndChild(log, true));
    // Activation itself logs these, and the parent is enabled before the child is created.
    EXPECT_EQ(log, (Log{"Parent.Created", "Parent.Enabled", "Child.Created", "Child.Enabled"}));
    log.clear();
    engine.RunFrame();
    EXPECT_EQ(log, (Log{"Parent.FirstRun", "Child.FirstRun", "Parent.Frame", "Child.Frame", "Parent.Late", "Child.Late"}));
}

TEST(LifeStepsAtLoad, ComponentOffAtLoadIsCreatedButNotEnabled) {
    Log log;  // outlives the engine, whose shutdown still records
    Engine engine;
    auto object = std::make_unique<SceneObject>("A");
    Recorder& recorder = object->AddComponent<Recorder>();
    recorder.log = &log;
    recorder.SetEnabled(false);
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(object));
    ActivateScene(engine, std::move(roots));
    engine.RunFrame();
    EXPECT_EQ(log, (Log{"A.Created"}));
    recorder.SetEnabled(true);
    engine.RunFrame();
    // FirstRun waits for the first frame in which the component is on; the frame run while it was
    // off did not use it up. The log was not cleared, so A.Created still stands first.
    EXPECT_EQ(log, (Log{"A.Created", "A.Enabled", "A.FirstRun", "A.Frame", "A.Late"}));
}

TEST(Lookup, ComponentInChildrenIsDepthFirstInChildOrder) {
    Log log;
    SceneObject root("Root");
    SceneObject& first = root.CreateChild("First");
    // One level lower than "Second" but under the earlier child, so a breadth-first search would
    // put "Second" first and fail.
    first.CreateChild("Deep").AddComponent<Recorder>();
    root.CreateChild("Second").AddComponent<Recorder>();
    std::vector<Recorder*> found;
    root.GetComponentsInChildren(found, true);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->Object().Name(), "Deep");
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true)->Object().Name(), "Deep");
}

TEST(Lookup, FirstActiveOfClassSkipsInactiveObjects) {
    Log log;  // outlives the engine, whose shutdown still records
    Engine engine;
    std::vector<std::unique_ptr<SceneObject>> roots;
    // Comes first among the roots, so a search that ignored the active flag would return it.
    roots.push_back(RecordedObject("Off", log, false));
    roots.push_back(RecordedObject("On", log, true));
    ActivateScene(engine, std::move(roots));
    ASSERT_NE(engine.FindFirst<Recorder>(), nullptr);
    EXPECT_EQ(engine.FindFirst<Recorder>()->Object().Name(), "On");
}

TEST(Transforms, WorldPoseFollowsParents) {
    SceneObject root("Root");
    root.GetTransform().SetLocalPosition({10, 0, 0});
    root.GetTransform().SetLocalRotation(Quaternion::Euler({0, 90, 0}));
    SceneObject& child = root.CreateChild("Child");
    child.GetTransform().SetLocalPosition({0, 0, 2});
    // The quarter turn about y carries the local offset (0, 0, 2) to (2, 0, 0), and the parent's
    // own 10 brings x to 12.
    Vector3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 12, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    // Takes a world position: the offset (-10, 0, 0) from the parent, turned back by its rotation,
    // becomes (0, 0, -10) locally.
    child.GetTransform().SetPosition({0, 0, 0});
    // Ten metres behind the parent along its own forward axis.
    EXPECT_NEAR(child.GetTransform().LocalPosition().z, -10, 1e-5);
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, 0, 1e-5);
    Vector3 euler = Quaternion::Euler({10, 200, 30}).EulerAngles();
    EXPECT_NEAR(euler.x, 10, 1e-3);
    EXPECT_NEAR(euler.y, 200, 1e-3);
    EXPECT_NEAR(euler.z, 30, 1e-3);
}

}  // namespace
}  // namespace furrow::testing

namespace furrow::testing {
namespace {

// Overrides only the late step: its frame and physics steps are dropped
// after their first pass, the late step goes on through a switch off and on.
class LateOnly : public Component {
public:
    int late = 0;

protected:
    void OnLateStep() override { ++late; }
};

const ClassRegistration<LateOnly> lateOnlyClass("LateOnly", [](auto&) {});

TEST(StepLists, StepsAClassOverridesGoOnTheOthersAreDropped) {
    Engine engine;
    auto object = std::make_unique<SceneObject>("A");
    LateOnly& component = object->AddComponent<LateOnly>();
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(object));
    ActivateScene(engine, std::move(roots));
    for (int i = 0; i < 5; ++i) engine.RunFrame();
    component.SetEnabled(false);
    engine.RunFrame();
    component.SetEnabled(true);
    for (int i = 0; i < 5; ++i) engine.RunFrame();
    // Five frames before the switch and five after; the frame run while the component was off adds
    // nothing.
    EXPECT_EQ(component.late, 10);
}

// Once a class is known to skip a step, later components of it never join
// that step's list; the steps they do have run for each of them in the order
// they were switched on, the first one's included.
class Counted : public Component {
public:
    // Must be set before the first late step, which dereferences it without a check.
    std::vector<int>* order = nullptr;
    int id = 0;

protected:
    void OnLateStep() override { order->push_back(id); }
};

const ClassRegistration<Counted> countedClass("Counted", [](auto&) {});

TEST(StepLists, ComponentsOfAClassSeenSkippingRunTheirOwnStepsInOrder) {
    Engine engine;
    std::vector<int> order;
    auto add = [&](SceneObject& object, int id) {
        Counted& c = object.AddComponent<Counted>();
        c.order = &order;
        c.id = id;
    };
    auto first = std::make_unique<SceneObject>("First");
    add(*first, 1);
    SceneObject& host = *first;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(first));
    ActivateScene(engine, std::move(roots));
    // Lets the engine see component 1 skip its other steps, so that 2 and 3 join as members of a
    // class already known.
    engine.RunFrame();
    add(host, 2);
    SceneObject& later = host.CreateChild("Later");
    add(later, 3);
    order.clear();
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

// Children keep their order through objects leaving and joining in the middle.
TEST(Children, KeepTheirOrderAsObjectsMoveBetweenParents) {
    auto root = std::make_unique<SceneObject>("Root");
    SceneObject& a = root->CreateChild("A");
    SceneObject& holder = root->CreateChild("Holder");
    std::vector<SceneObject*> made;
    for (const char* name : {"0", "1", "2", "3", "4"}) made.push_back(&a.CreateChild(name));
    made[1]->SetParent(holder);
    made[3]->SetParent(holder);
    // Holder takes its children in order of arrival, 1, 3, 0, while A shrinks from 01234 to 0234,
    // 024 and 24.
    made[0]->SetParent(holder);
    auto names = [](const SceneObject& parent) {
        std::string text;
        for (size_t i = 0; i < parent.ChildCount(); ++i) text += parent.Child(i).Name();
        return text;
    };
    EXPECT_EQ(names(a), "24");
    EXPECT_EQ(names(holder), "130");
    EXPECT_EQ(made[3]->Parent(), &holder);
    // A has two children left, so 2 is the first index out of range.
    EXPECT_THROW(a.Child(2), std::out_of_range);
}

}  // namespace
}  // namespace furrow::testing
