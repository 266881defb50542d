/*
 * Forwards a component's enabling, routines and delayed calls to its engine. The default step
 * handlers do no work except record that they ran, which marks the step as one the class does not
 * override. Stopping routines and cancelling calls quietly do nothing when there is no object or
 * engine.
 */
#include "platform/core/Component.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

Component::~Component() = default;

// Each bit matches the engine's step list: physics 0, frame 1, late 2. The
// class learns it too: whether a step is overridden is the same for all of
// its components.
void Component::SkipStep(uint8_t step) {
    // Bits gather as the defaults run: after OnPhysicsStep and OnLateStep the value is 1 | 4 = 5.
    skipsSteps_ = static_cast<uint8_t>(skipsSteps_ | step);
    class_->skippedSteps.fetch_or(step, std::memory_order_relaxed);
}

// An override must not call these base versions, or it would mark its own step as skipped.
void Component::OnPhysicsStep() { SkipStep(1u << 0); }
void Component::OnFrame() { SkipStep(1u << 1); }
void Component::OnLateStep() { SkipStep(1u << 2); }

void Component::OutsideScene() const {
    throw std::logic_error("component used outside a running scene: " + object_->Path());
}

void Component::SetEnabled(bool enabled) {
    // Returning early on an unchanged value means the engine hears only of real changes.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (Engine* engine = object_ ? object_->GetEngine() : nullptr) engine->ComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return on_; }

void Component::StartRoutine(Routine routine) { GetEngine().Routines().Start(*this, std::move(routine)); }

void Component::StopAllRoutines() {
    if (Engine* engine = object_ ? object_->GetEngine() : nullptr) engine->Routines().StopRoutines(*this);
}

void Component::ScheduleCall(std::string_view operation, double delay) {
    const OperationInfo* info = class_->FindOperation(operation);
    // Checked at scheduling time, so a wrong name, or an operation that needs an argument, fails
    // at the call and not after the delay.
    if (!info || info->argument != ArgumentKind::None) {
        throw std::logic_error(class_->name + " has no operation without an argument named " + std::string(operation));
    }
    GetEngine().Routines().Schedule(*this, *info, delay);
}

void Component::ScheduleTyped(void (*run)(Component&), double delay) {
    GetEngine().Routines().Schedule(*this, run, delay);
}

bool Component::IsTypedScheduled(void (*run)(Component&)) const { return GetEngine().Routines().IsScheduled(*this, run); }

void Component::CancelScheduledCalls() {
    if (Engine* engine = object_ ? object_->GetEngine() : nullptr) engine->Routines().CancelCalls(*this);
}

bool Component::IsCallScheduled(std::string_view operation) const {
    const OperationInfo* info = class_->FindOperation(operation);
    // An unknown name simply gives false here, whereas ScheduleCall throws.
    return info && GetEngine().Routines().IsScheduled(*this, *info);
}

}  // namespace furrow
