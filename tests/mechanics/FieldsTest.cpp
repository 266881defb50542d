/*
 * Checks how a working volume treats the field patches that enter it: the patch's tag decides its
 * new look, whether it counts, what the slider shows and whether the trails run. At a count that
 * depends on the kind, the field completes, the volume shuts off and the level is won six seconds
 * later. FieldWork builds the scene and mostly hands patches straight to the trigger handler,
 * which makes exact counts cheap, while SweptField drives the volume through patches by physics.
 * Looks are set with Dress, read back with LookOf and compared as text from Describe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../gameplay/DrivingStage.h"
#include "gameplay/ActivityManager.h"
#include "mechanics/Fields.h"
#include "mechanics/FieldsObj.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/presentation/Renderers.h"
#include "platform/physics/Rigidbody.h"
#include "progression/SavedKeys.h"

namespace furrow::testing {
namespace {

// What a patch or a whole field shows: its two looks (children 0 and 1)
// and the renderers on it and on them.
struct PatchLook {
    // The defaults are the look of an untouched patch: first child shown, second hidden, every
    // renderer on. The brace lists in the tables below fill the members in this order, so
    // reordering them would silently change the cases.
    bool child0 = true, child1 = false;
    bool own = true, renderer0 = true, renderer1 = true;
};

// Needs an object laid out by AddLookObject, since both children and all three renderers are used
// without a check.
void Dress(SceneObject& object, const PatchLook& look) {
    object.GetComponent<MeshRenderer>()->SetEnabled(look.own);
    object.Child(0).SetActive(look.child0);
    object.Child(0).GetComponent<MeshRenderer>()->SetEnabled(look.renderer0);
    object.Child(1).SetActive(look.child1);
    object.Child(1).GetComponent<MeshRenderer>()->SetEnabled(look.renderer1);
}

// The reverse of Dress. It reads each child's own active flag, so whether a parent is active makes
// no difference.
PatchLook LookOf(const SceneObject& object) {
    return {object.Child(0).ActiveSelf(), object.Child(1).ActiveSelf(), object.GetComponent<MeshRenderer>()->IsEnabled(),
            object.Child(0).GetComponent<MeshRenderer>()->IsEnabled(),
            object.Child(1).GetComponent<MeshRenderer>()->IsEnabled()};
}

// Looks are compared as text so that a failed test names the flag that differs; PatchLook then
// needs no comparison or printer of its own.
std::string Describe(const PatchLook& l) {
    auto b = [](bool v) { return v ? "1" : "0"; };
    return std::string("child0 ") + b(l.child0) + " child1 " + b(l.child1) + " own " + b(l.own) + " renderer0 " +
           b(l.renderer0) + " renderer1 " + b(l.renderer1);
}

// An object laid out as patches and whole fields are: a mesh of its own
// and two looks with meshes.
SceneObject& AddLookObject(SceneObject& object, const std::string& tag, Vector3 at) {
    object.SetTag(tag);
    object.GetTransform().SetPosition(at);
    object.AddComponent<MeshRenderer>();
    // The order matters, because the looks are found by child index and not by name. No collider
    // is added here: patches get one from their caller, whole fields have none.
    object.CreateChild("Look 0").AddComponent<MeshRenderer>();
    object.CreateChild("Look 1").AddComponent<MeshRenderer>();
    return object;
}

// A cultivation scene with one whole field and a working volume: standing
// on its own (so that no patch meets it unless a test says so), or carried
// by a kinematic body.
class FieldWork : public DrivingStage {
public:
    explicit FieldWork(bool carried = false) {
        if (carried) {
            carrier = &Add("Carrier");
            // Left of the row that SweptField lays out from x 0: the volume is 4 wide and reaches
            // to -3, so nothing is touched before the sweep begins.
            carrier->GetTransform().SetPosition({-5, 0.5f, 0});
            AddBody(*carrier, true, false);
            plough = &carrier->CreateChild("Plough");
        } else {
            plough = &Add("Plough");
            plough->GetTransform().SetPosition({0, 0, -50});
        }
        volume = &AddBox(*plough, {4, 1, 2}, true);
        fields = &plough->AddComponent<Fields>();
        for (const char* name : {"Trail L", "Trail R"}) {
            auto& trail = plough->CreateChild(name).AddComponent<TrailRenderer>();
            // Both switches start off so that a test can tell them apart: working a patch may turn
            // on the renderer and the emission, OnEmitting the emission alone.
            trail.SetEnabled(false);
            trail.emitting = false;
            fields->trailLine.push_back(&trail);
        }
        fields->CompleteParticle = &plough->CreateChild("Complete");
        fields->CompleteParticle->SetActive(false);
        sound = &plough->AddComponent<AudioSource>();
        // A silent clip is enough, as the tests ask whether the sound plays and not what is heard.
        sound->SetClip(&engine.Assets().AddClip(AudioClip{"Done", 1000, std::vector<int16_t>(1000)}));
        fields->ParticleSound = sound;

        level = &Add("Level").AddComponent<FieldsObj>();
        // The whole field carries no working tag and lies far away, so its look changes through
        // completion and not by being worked as a patch.
        field = &AddLookObject(level->Object().CreateChild("Field"), "Untagged", {0, 0, 200});
        level->AllField = {field};
    }

    // A patch far from everything: tests hand it to the volume themselves.
    SceneObject& Patch(const std::string& tag) {
        SceneObject& patch = AddLookObject(Add("Patch " + std::to_string(patches_++)), tag, {1000, 0, 0});
        AddBox(patch, {1, 0.1f, 1}, true);
        return patch;
    }
    // Skips the physics, so the same patch can be entered again without moving anything. The patch
    // must have a collider, as those from Patch do.
    void Enter(SceneObject& patch) { fields->OnTriggerEnter(*patch.GetComponent<Collider>()); }
    // Works `count` fresh patches of a kind, made and put in place as it goes.
    void WorkPatches(const std::string& tag, int count) {
        for (int i = 0; i < count; ++i) {
            auto patch = std::make_unique<SceneObject>("Extra");
            AddLookObject(*patch, tag, {1000, 0, 0});
            auto& box = AddBox(*patch, {1, 0.1f, 1}, true);
            // Taken before the pointer is moved into the scene, after which patch is empty. The
            // object itself stays where it is, so this reference and the one to the box remain
            // good.
            SceneObject& placed = *patch;
            engine.Scenes().Current()->roots.push_back(std::move(patch));
            // The patch joins the running scene fully built, with tag, looks and collider in
            // place, before the volume gets to see it.
            engine.AttachTree(placed);
            // Called directly, so the handler runs for each patch no matter whether the volume is
            // enabled; tests read the volume's state afterwards.
            fields->OnTriggerEnter(box);
        }
    }

    SceneObject* carrier = nullptr;
    SceneObject* plough = nullptr;
    BoxCollider* volume = nullptr;
    Fields* fields = nullptr;
    AudioSource* sound = nullptr;
    FieldsObj* level = nullptr;
    SceneObject* field = nullptr;

private:
    int patches_ = 0;
};

struct KindCase {
    std::string tag;
    PatchLook before, after;
    int32_t counted;  // 1 or 0
    float sliderMax;  // what the slider's maximum shows afterwards (1 when untouched)
    bool trails;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of KindCase. It
// prints the tag in place of the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.tag; }

class PatchKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(PatchKinds, EachKindIsWorkedOnceWithItsLookCountAndSlider) {
    const KindCase& c = GetParam();
    FieldWork stage;
    SceneObject& patch = stage.Patch(c.tag);
    stage.Start();
    Dress(patch, c.before);

    stage.Enter(patch);
    // Clearing the tag is what marks a patch as worked. A tag the volume does not know is left
    // alone.
    EXPECT_EQ(patch.Tag(), c.tag == "Other" ? "Other" : "Untagged");
    EXPECT_EQ(Describe(LookOf(patch)), Describe(c.after));
    EXPECT_EQ(stage.fields->counnt, c.counted);
    EXPECT_EQ(stage.slider->MaxValue(), c.sliderMax);
    // The slider shows the raw count and not a fraction, which is why its maximum has to be set
    // for each kind.
    EXPECT_EQ(stage.slider->Value(), static_cast<float>(c.counted));
    for (TrailRenderer* trail : stage.fields->trailLine) {
        EXPECT_EQ(trail->IsEnabled(), c.trails);
        EXPECT_EQ(trail->emitting, c.trails);
    }

    // A second entry of the same patch finds it untagged.
    Dress(patch, c.before);
    // The old look was put back first, so working the patch again would show up in its look even
    // for the kinds that do not count.
    stage.Enter(patch);
    EXPECT_EQ(stage.fields->counnt, c.counted);
    if (c.tag != "Other") {
        EXPECT_EQ(Describe(LookOf(patch)), Describe(c.before));
    }
}

const PatchLook kFresh{};
// Differs from the fresh look in the object's own renderer alone, so a step between the two tests
// just that switch.
const PatchLook kHidden{true, false, false, true, true};

// Three sorts of change are covered. Plogh swaps the children, while Plain hides the first and
// shows nothing instead. The seeding, grass and wheat kinds switch the patch's own renderer.
// GrassCutter leaves its second child active and hides it through the renderer. BigGrass and Wheat
// change their look without counting, so the slider keeps its maximum of 1.
INSTANTIATE_TEST_SUITE_P(
    AllTags, PatchKinds,
    ::testing::Values(
        KindCase{"Plogh", kFresh, {false, true, true, true, true}, 1, 1200, true},
        KindCase{"Plain", kFresh, {false, false, true, true, true}, 1, 1200, true},
        KindCase{"Seeding", kHidden, kFresh, 1, 420, false},
        KindCase{"SmallGrass", kFresh, kHidden, 1, 420, false},
        KindCase{"BigGrass", kHidden, kFresh, 0, 1, false},
        KindCase{"GrassWheat", kFresh, kHidden, 1, 220, false},
        KindCase{"Wheat", kHidden, kFresh, 0, 1, false},
        KindCase{"RemoveWheat", kFresh, kHidden, 1, 220, false},
        KindCase{"GrassCutter", {false, true, true, false, true}, {true, true, true, true, false}, 1, 500, false},
        KindCase{"Other", kFresh, kFresh, 0, 1, false}),
    [](const auto& test) { return test.param.tag; });

TEST(FieldWork, TheThresholdPloughPatchFinishesTheFieldAndCompletesSixSecondsLater) {
    FieldWork stage;
    stage.Start();
    Dress(*stage.field, kFresh);

    stage.WorkPatches("Plogh", 1197);
    EXPECT_EQ(stage.fields->counnt, 1197);
    EXPECT_TRUE(stage.volume->IsEnabled());
    EXPECT_FALSE(stage.fields->CompleteParticle->ActiveSelf());
    EXPECT_EQ(Describe(LookOf(*stage.field)), Describe(kFresh));

    // Patch 1198 completes the field although the slider runs to 1200, so the bar ends two short
    // of full.
    stage.WorkPatches("Plogh", 1);
    EXPECT_EQ(stage.slider->Value(), 1198);
    EXPECT_EQ(stage.slider->MaxValue(), 1200);
    // The whole field gets the same change as a single ploughed patch. No frame has run since, so
    // this and the checks below hold as soon as the handler returns.
    EXPECT_EQ(Describe(LookOf(*stage.field)), Describe({false, true, true, true, true}));
    EXPECT_FALSE(stage.volume->IsEnabled());
    EXPECT_TRUE(stage.fields->CompleteParticle->ActiveSelf());
    EXPECT_TRUE(stage.sound->IsPlaying());
    EXPECT_TRUE(stage.vehicleCam->GetComponent<Animator>()->IsEnabled());
    EXPECT_FALSE(stage.vehicleUI->ActiveSelf());
    EXPECT_TRUE(stage.tractor->GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_FALSE(stage.drivingButtons->ActiveSelf());
    // The win itself is still pending at this point: the freeze and the effects come at once, the
    // panel and the coins with this call.
    EXPECT_TRUE(stage.fields->IsCallScheduled<&Fields::CompleteLevel>());

    // The pause panel leaves the game speed alone, so the 6 s still run out.
    stage.manager->Outcome().Pause();
    // Together with the 0.15 s further down this makes 6.05 s, so the two checks close in on the
    // six seconds from both sides.
    stage.Seconds(5.9);
    EXPECT_FALSE(stage.completedLevelPanel->ActiveSelf());
    EXPECT_FALSE(stage.drivingButtons->ActiveSelf());
    // The coins are paid with the panel, not at the moment the last patch is worked.
    EXPECT_EQ(Read(stage.engine.Store(), keys::Coins), 0);
    stage.Seconds(0.15);
    EXPECT_TRUE(stage.completedLevelPanel->ActiveSelf());
    EXPECT_TRUE(stage.drivingButtons->ActiveSelf());
    EXPECT_EQ(Read(stage.engine.Store(), keys::Coins), 1000);
    EXPECT_EQ(Read(stage.engine.Store(), keys::LevelPassedCultivation), 1);
}

struct ThresholdCase {
    std::string tag;
    int32_t completeAt;
    float sliderMax;
    PatchLook fieldBefore, fieldAfter;
};

void PrintTo(const ThresholdCase& c, std::ostream* out) { *out << c.tag; }

// Covers the counted kinds apart from Plogh and RemoveWheat, whose counts have tests of their own.
class Thresholds : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(Thresholds, EachCountedKindCompletesAtItsOwnCount) {
    const ThresholdCase& c = GetParam();
    FieldWork stage;
    stage.Start();
    Dress(*stage.field, c.fieldBefore);
    // One patch short must leave the volume on, and one more must switch it off; together they pin
    // the count exactly.
    stage.WorkPatches(c.tag, c.completeAt - 1);
    EXPECT_TRUE(stage.volume->IsEnabled()) << "completed before its count";
    stage.WorkPatches(c.tag, 1);
    EXPECT_FALSE(stage.volume->IsEnabled());
    EXPECT_EQ(stage.slider->MaxValue(), c.sliderMax);
    EXPECT_EQ(Describe(LookOf(*stage.field)), Describe(c.fieldAfter));
}

// Completion comes a little before the slider is full, for example 410 of 420 or 480 of 500. For
// SmallGrass and GrassWheat the whole field keeps its look, although each single patch is hidden.
INSTANTIATE_TEST_SUITE_P(
    CountedKinds, Thresholds,
    ::testing::Values(ThresholdCase{"Plain", 1198, 1200, kFresh, {false, false, true, true, true}},
                      ThresholdCase{"Seeding", 410, 420, kHidden, kFresh},
                      ThresholdCase{"SmallGrass", 410, 420, kFresh, kFresh},
                      ThresholdCase{"GrassWheat", 210, 220, kFresh, kFresh},
                      ThresholdCase{"GrassCutter", 480, 500, {false, true, true, false, true},
                                    {true, true, true, true, false}}),
    [](const auto& test) { return test.param.tag; });

TEST(FieldWork, UncountedKindsNeverMoveTheCounterOrTheSlider) {
    FieldWork stage;
    stage.Start();
    // The two lots make 1000 patches, far past the 410 and 210 at which the counted grass and
    // wheat kinds complete, so a miscounted kind would shut the volume off.
    stage.WorkPatches("BigGrass", 500);
    stage.WorkPatches("Wheat", 500);
    EXPECT_EQ(stage.fields->counnt, 0);
    EXPECT_EQ(stage.slider->Value(), 0);
    EXPECT_EQ(stage.slider->MaxValue(), 1);
    EXPECT_TRUE(stage.volume->IsEnabled());
}

TEST(FieldWork, MixedKindsShareOneCounterAndTheSliderFollowsTheLatest) {
    FieldWork stage;
    stage.Start();
    stage.WorkPatches("Seeding", 1);
    EXPECT_EQ(stage.slider->MaxValue(), 420);
    stage.WorkPatches("Plogh", 1);
    EXPECT_EQ(stage.fields->counnt, 2);
    EXPECT_EQ(stage.slider->MaxValue(), 1200);
    EXPECT_EQ(stage.slider->Value(), 2);
    // 408 more seeding patches reach the seeding count of 410 on the shared counter.
    stage.WorkPatches("Seeding", 408);
    // One seeding patch, one ploughed patch and 408 more make 410. The shared count is held
    // against the number for the kind just worked, so the ploughed patch helps to finish the
    // seeding.
    EXPECT_EQ(stage.fields->counnt, 410);
    EXPECT_FALSE(stage.volume->IsEnabled());
}

TEST(FieldWork, AnEmptyFieldListCompletesWithNoFieldChange) {
    FieldWork stage;
    stage.level->AllField.clear();
    stage.Start();
    // The field is off the list but still in the scene, so its look shows whether completion
    // reached it by some other way.
    Dress(*stage.field, kFresh);
    stage.WorkPatches("Plogh", 1198);
    EXPECT_FALSE(stage.volume->IsEnabled());
    EXPECT_EQ(Describe(LookOf(*stage.field)), Describe(kFresh));
    // An empty list is allowed: it is not reported as a fault, and the win still follows after the
    // delay.
    EXPECT_TRUE(stage.engine.Faults().empty());
    stage.Seconds(6.05);
    EXPECT_TRUE(stage.completedLevelPanel->ActiveSelf());
}

TEST(FieldWork, HarvestingFreezesTheHarvesterAndLeavesTheTractorAlone) {
    FieldWork stage;
    stage.Start();
    // The count for RemoveWheat is 210, against a slider maximum of 220. This kind must freeze the
    // harvester's body, where ploughing freezes the tractor's.
    stage.WorkPatches("RemoveWheat", 210);
    EXPECT_FALSE(stage.volume->IsEnabled());
    EXPECT_TRUE(stage.harvester->GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_FALSE(stage.TractorBody().IsKinematic());
    EXPECT_FALSE(stage.vehicleUI->ActiveSelf());
    EXPECT_TRUE(stage.vehicleCam->GetComponent<Animator>()->IsEnabled());
    stage.Seconds(6.05);
    EXPECT_TRUE(stage.completedLevelPanel->ActiveSelf());
}

TEST(FieldWork, CompletingWithNoControllerListeningIsAFaultAndNothingElse) {
    FieldWork stage;
    stage.Start();
    stage.engine.Destroy(stage.manager->Object());
    // Runs a frame after the destruction, so that the controller is gone before the first patch
    // reports progress.
    stage.Frames(1);
    stage.WorkPatches("Plogh", 1198);
    EXPECT_EQ(stage.slider->Value(), 0) << "a destroyed controller still heard the progress";
    // Shutting off is done by the volume itself and does not depend on a controller.
    EXPECT_FALSE(stage.volume->IsEnabled());
    // Exactly one fault for 1198 patches: progress that nobody hears is passed over in silence,
    // and completion is what gets reported. The assertion also stops the test before the next line
    // would index an empty list.
    ASSERT_EQ(stage.engine.Faults().size(), 1u);
    EXPECT_EQ(stage.engine.Faults()[0], "Fields on \"Plough\" completed with no driving controller listening "
                                        "(no ActivityManager in the scene)");
    EXPECT_TRUE(stage.drivingButtons->ActiveSelf());
    EXPECT_FALSE(stage.TractorBody().IsKinematic());
    // Waiting out the usual delay shows that no win was scheduled behind the fault.
    stage.Seconds(6.05);
    EXPECT_FALSE(stage.completedLevelPanel->ActiveSelf());
    EXPECT_EQ(Read(stage.engine.Store(), keys::Coins), 0);
}

TEST(FieldWork, EmittingSwitchesTheTrailsWithoutTouchingTheirRenderers) {
    FieldWork stage;
    stage.Start();
    stage.fields->OnEmitting();
    for (TrailRenderer* trail : stage.fields->trailLine) {
        EXPECT_TRUE(trail->emitting);
        // Unlike working a ploughing patch, this call must leave the renderer off.
        EXPECT_FALSE(trail->IsEnabled());
    }
    stage.fields->OffEmitting();
    for (TrailRenderer* trail : stage.fields->trailLine) EXPECT_FALSE(trail->emitting);

    // With no trails to switch, both calls must do nothing and report nothing.
    stage.fields->trailLine.clear();
    stage.fields->OnEmitting();
    stage.fields->OffEmitting();
    EXPECT_TRUE(stage.engine.Faults().empty());
}

TEST(FieldWork, APatchWithoutItsLooksIsAFaultNamingItAndIsStillWorkedOnce) {
    FieldWork stage;
    // Has a tag and a collider but neither looks nor a renderer, so the change of look must fail
    // partway.
    SceneObject& bare = stage.Add("Bare");
    bare.SetTag("Plogh");
    auto& box = AddBox(bare, {1, 0.1f, 1}, true);
    stage.Start();
    stage.fields->OnTriggerEnter(box);
    ASSERT_FALSE(stage.engine.Faults().empty());
    EXPECT_EQ(stage.engine.Faults()[0], "\"Bare\" (worked as Plogh) has no child 1");
    // The fault does not undo the work: the tag is cleared and the count goes up, so the same
    // patch cannot report again on a later crossing.
    EXPECT_EQ(bare.Tag(), "Untagged");
    EXPECT_EQ(stage.fields->counnt, 1);
}

TEST(FieldWork, TheLastCreatedVolumeIsTheInstance) {
    FieldWork stage;
    SceneObject& second = stage.Add("Seeder");
    // Switched off before its Fields is added, so that the component does not take over as the
    // instance yet.
    second.SetActive(false);
    AddBox(second, {4, 1, 2}, true);
    Fields& seederFields = second.AddComponent<Fields>();
    stage.Start();
    EXPECT_EQ(Fields::Instance(stage.engine), stage.fields);
    EXPECT_EQ(FieldsObj::Instance(stage.engine), stage.level);
    // Becoming active is what makes a volume the instance, and it replaces the earlier one without
    // a fault or a refusal.
    second.SetActive(true);
    EXPECT_EQ(Fields::Instance(stage.engine), &seederFields);
}

// The working volume carried by a body across a row of patches, through
// the physics world: each patch enters once however often it is crossed,
// and after completion nothing more is worked.
class SweptField : public FieldWork {
public:
    // The patches lie edge to edge from x 0 to 9. The volume rides at height 0.5 and is 1 high, so
    // its underside at 0 cuts through patches 0.1 thick.
    SweptField() : FieldWork(true) {
        for (int i = 0; i < 10; ++i) {
            SceneObject& patch = AddLookObject(Add("Row " + std::to_string(i)), "Plogh", {float(i), 0, 0});
            AddBox(patch, {1, 0.1f, 1}, true);
            row.push_back(&patch);
        }
    }
    // Moves the carrier to x over the next physics steps, 0.1 m a step.
    void SweepTo(float x) {
        Rigidbody& body = *carrier->GetComponent<Rigidbody>();
        Vector3 at = body.Position();
        while (std::abs(at.x - x) > 1e-3f) {
            // The clamp makes the last step as short as needed, so the sweep ends on x without
            // overshooting. From -5 to 15 it takes about 200 steps.
            at.x += std::clamp(x - at.x, -0.1f, 0.1f);
            body.MovePosition(at);
            // One physics step for each move, so the volume meets the patches along the way; a
            // single long move could pass over them.
            RunSteps(engine, 1);
        }
    }
    std::vector<SceneObject*> row;
};

TEST(FieldWork, APatchCrossedTwiceIsWorkedOnce) {
    SweptField stage;
    stage.Start();
    // At 15 the rear edge of the volume is at 13, beyond the row's end at 9.5. It has left each
    // patch, so the way back makes real new entries.
    stage.SweepTo(15);
    EXPECT_EQ(stage.fields->counnt, 10);
    stage.SweepTo(-5);
    stage.SweepTo(15);
    EXPECT_EQ(stage.fields->counnt, 10);
    for (SceneObject* patch : stage.row) EXPECT_EQ(patch->Tag(), "Untagged");
}

TEST(FieldWork, NothingIsWorkedAfterCompletion) {
    SweptField stage;
    stage.fields->counnt = 1193;  // five patches short of the ploughing count
    stage.Start();
    // The front edge gains 0.1 m a step and the patches are 1 m apart, so they enter one by one
    // and the fifth completes the field before the sixth is reached.
    stage.SweepTo(15);
    EXPECT_EQ(stage.fields->counnt, 1198);
    EXPECT_FALSE(stage.volume->IsEnabled());
    int stillTagged = 0;
    for (SceneObject* patch : stage.row) stillTagged += patch->CompareTag("Plogh");
    // The patches not reached keep their tag, which shows that they were not worked at all rather
    // than worked without counting.
    EXPECT_EQ(stillTagged, 5);
    stage.SweepTo(-5);
    EXPECT_EQ(stage.fields->counnt, 1198);
}

}  // namespace
}  // namespace furrow::testing
