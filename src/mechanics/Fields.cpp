/*
 * Turns trigger contacts into field progress. OnTriggerEnter looks up the entering object's tag as
 * a patch kind, Work changes the patch, and for counted kinds Count raises one counter shared by
 * them. The patch that brings the counter to its kind's limit gives the listed fields their
 * finished look and leads to Complete, which schedules CompleteLevel. Results go out through the
 * engine's FieldWorkSignals, fetched in OnCreated, which must therefore run before a counted patch
 * arrives.
 */
#include "mechanics/Fields.h"

#include <string>
#include <string_view>

#include "mechanics/FieldWorkSignals.h"
#include "mechanics/FieldsObj.h"
#include "mechanics/PatchKinds.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/presentation/Renderers.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<Fields> registration("Fields", [](auto& c) {
    c.Field("counnt", &Fields::counnt);
    c.Field("trailLine", &Fields::trailLine);
    c.Field("CompleteParticle", &Fields::CompleteParticle);
    c.Field("ParticleSound", &Fields::ParticleSound);
    c.Operation("OnEmitting", &Fields::OnEmitting);
    c.Operation("OffEmitting", &Fields::OffEmitting);
    c.Operation("CompleteLevel", &Fields::CompleteLevel);
    // The box has to be a trigger because patches arrive through OnTriggerEnter; Complete later
    // switches this same box off.
    c.Check([](Fields& fields, std::vector<std::string>& problems) {
        auto* box = fields.Object().GetComponent<BoxCollider>();
        if (!box || !box->IsTrigger()) problems.push_back("Fields needs a trigger BoxCollider on its own object");
    });
});

// Seconds from the Completed signal to the MissionComplete signal.
constexpr double kCompletionDelay = 6;

// Applies a look; a patch or field without the part its look needs is a
// scene fault, reported with the object and what it lacks.
void ApplyLook(SceneObject& target, WorkedLook look, std::string_view kind) {
    // An object that has no engine is passed over without a report.
    auto fault = [&](const std::string& lacking) {
        if (Engine* engine = target.GetEngine()) {
            engine->ReportFault("\"" + target.Path() + "\" (worked as " + std::string(kind) + ") has no " + lacking);
        }
    };
    auto child = [&](size_t index) -> SceneObject* {
        if (index < target.ChildCount()) return &target.Child(index);
        fault("child " + std::to_string(index));
        return nullptr;
    };
    // The report names the object that lacks the renderer, which for a cut patch may be a child
    // and not the target.
    auto showRenderer = [&](SceneObject* object, bool shown) {
        if (!object) return;
        if (auto* renderer = object->GetComponent<MeshRenderer>()) {
            renderer->SetEnabled(shown);
        } else if (Engine* engine = target.GetEngine()) {
            engine->ReportFault("\"" + object->Path() + "\" (worked as " + std::string(kind) + ") has no MeshRenderer");
        }
    };
    switch (look) {
        case WorkedLook::None:
            break;
        // With a single child, the missing child 1 is reported and child 0 is still hidden.
        case WorkedLook::Ploughed:
            if (SceneObject* ploughed = child(1)) ploughed->SetActive(true);
            if (SceneObject* unworked = child(0)) unworked->SetActive(false);
            break;
        case WorkedLook::Levelled:
            if (SceneObject* unlevelled = child(0)) unlevelled->SetActive(false);
            break;
        case WorkedLook::Shown:
            showRenderer(&target, true);
            break;
        case WorkedLook::Hidden:
            showRenderer(&target, false);
            break;
        // Child 0 may be inactive, have its renderer off, or both, so both are switched on. Child
        // 1 stays active and loses only its renderer.
        case WorkedLook::Cut:
            if (SceneObject* cut = child(0)) {
                cut->SetActive(true);
                showRenderer(cut, true);
            }
            if (target.ChildCount() > 1) {
                showRenderer(&target.Child(1), false);
            } else {
                fault("child 1");
            }
            break;
    }
}

}  // namespace

Fields* Fields::Instance(Engine& engine) { return engine.Current<Fields>(); }

void Fields::OnCreated() {
    GetEngine().SetCurrent(this);
    signals_ = &GetEngine().Module<FieldWorkSignals>();
}

void Fields::OnDestroyed() {
    GetEngine().ForgetCurrent(*this);
}

void Fields::OnTriggerEnter(Collider& other) {
    SceneObject& patch = other.Object();
    if (const PatchKind* kind = FindPatchKind(patch.Tag())) Work(patch, *kind);
}

void Fields::Work(SceneObject& patch, const PatchKind& kind) {
    if (kind.trails) TrailsOn();
    // The tag goes first, so even a patch with a broken look is worked once.
    patch.SetTag("Untagged");
    // Faults are reported under kind.tag because the patch's own tag has just been overwritten.
    ApplyLook(patch, kind.look, kind.tag);
    if (kind.counted) Count(kind);
}

// Progress goes out before the limit is tested, so listeners also get the final count. With a
// completeAt of 3 and a counter starting at 0, the first two patches return early and the third
// finishes the field.
void Fields::Count(const PatchKind& kind) {
    ++counnt;
    signals_->Progress.Emit(counnt, kind.sliderMax);
    if (counnt < kind.completeAt) return;
    if (kind.fieldLook != WorkedLook::None) {
        // Without a FieldsObj the fields keep their old look, yet the completion below still goes
        // ahead.
        if (FieldsObj* level = FieldsObj::Instance(GetEngine())) {
            for (SceneObject* field : level->AllField) {
                if (field) ApplyLook(*field, kind.fieldLook, kind.tag);
            }
        } else {
            GetEngine().ReportFault("Fields on \"" + Object().Path() +
                                    "\": the level has no FieldsObj, so no field can take its finished look");
        }
    }
    Complete(kind.harvester);
}

// The volume goes off first: counnt stays at or above the limit, so another patch of that kind
// would complete the field again.
void Fields::Complete(bool harvester) {
    if (auto* volume = Object().GetComponent<BoxCollider>()) volume->SetEnabled(false);
    SetActive(CompleteParticle, true);
    if (ParticleSound) ParticleSound->Play();
    // With no listener nothing acts on the completion signal, hence the report; the delayed
    // CompleteLevel is scheduled either way.
    if (signals_->Completed.Empty()) {
        GetEngine().ReportFault("Fields on \"" + Object().Path() +
                                "\" completed with no driving controller listening (no ActivityManager in the scene)");
    }
    signals_->Completed.Emit(harvester);
    ScheduleCall<&Fields::CompleteLevel>(kCompletionDelay);
}

// Unlike OnEmitting, this also enables the renderers, so trails the scene stores disabled appear
// once work begins.
void Fields::TrailsOn() {
    for (TrailRenderer* trail : trailLine) {
        if (!trail) continue;
        trail->SetEnabled(true);
        trail->emitting = true;
    }
}

void Fields::OnEmitting() {
    for (TrailRenderer* trail : trailLine) {
        if (trail) trail->emitting = true;
    }
}

// Stops emission only; the renderers stay enabled, so OnEmitting is enough to resume.
void Fields::OffEmitting() {
    for (TrailRenderer* trail : trailLine) {
        if (trail) trail->emitting = false;
    }
}

// Scene events may call this on a volume never switched on, so the engine
// is asked for through the object.
void Fields::CompleteLevel() {
    if (Engine* engine = Object().GetEngine()) engine->Module<FieldWorkSignals>().MissionComplete.Emit();
}

}  // namespace furrow
