#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Routine.h"

namespace furrow {

class Engine;
class SceneObject;
class Transform;
class Collider;
struct Collision;
struct ClassInfo;

// A component on a scene object. Behaviour is written by overriding the life
// steps; the engine calls them in the order its frame defines.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object_; }
    // Both defined with SceneObject, which every user of a component includes.
    inline Transform& GetTransform() const;
    // The engine of the running scene; only valid once the component was created.
    inline Engine& GetEngine() const;
    const ClassInfo& Class() const { return *class_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Starts a routine now; it runs until its first wait. It ends for good
    // when this object is deactivated or destroyed, or the scene is replaced.
    void StartRoutine(Routine routine);
    void StopAllRoutines();
    // Runs an operation of this component after `delay` seconds of game
    // time, checked when compiled: ScheduleCall<&Fields::CompleteLevel>(6).
    // Scheduled calls end with the component.
    template <auto Operation>
    void ScheduleCall(double delay) {
        ScheduleTyped(&RunOperation<Operation>, delay);
    }
    // The same for an operation of a part the component owns (a data member):
    // ScheduleCall<&ActivityManager::setup_, &LevelSetup::LoadTochan>(0.5).
    template <auto Part, auto Operation>
    void ScheduleCall(double delay) {
        ScheduleTyped(&RunPartOperation<Part, Operation>, delay);
    }
    template <auto Operation>
    bool IsCallScheduled() const {
        return IsTypedScheduled(&RunOperation<Operation>);
    }
    // The same by an operation's reflected name, for names read from data.
    void ScheduleCall(std::string_view operation, double delay);
    bool IsCallScheduled(std::string_view operation) const;
    void CancelScheduledCalls();

    // Trigger and collision callbacks; the physics layer calls them after each
    // step, with the other collider or the collision.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerLeave(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionLeave(const Collision& /*collision*/) {}

protected:
    // Once, the first time the object is active in the scene.
    virtual void OnCreated() {}
    // Each time the component starts or stops taking part in the scene.
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    // Once, just before the first per-frame step.
    virtual void OnFirstRun() {}
    // A component that does not override one of these three steps is taken
    // off that step's list the first time it runs (never call them on the
    // base class).
    virtual void OnFrame();
    virtual void OnPhysicsStep();
    virtual void OnLateStep();
    // When the object is destroyed or its scene replaced (only if created).
    virtual void OnDestroyed() {}

private:
    template <class Member>
    struct MemberOwner;
    template <class C, class M>
    struct MemberOwner<M C::*> {
        using type = C;
    };
    template <auto Operation>
    static void RunOperation(Component& component) {
        using Owner = typename MemberOwner<decltype(Operation)>::type;
        (static_cast<Owner&>(component).*Operation)();
    }
    template <auto Part, auto Operation>
    static void RunPartOperation(Component& component) {
        using Owner = typename MemberOwner<decltype(Part)>::type;
        ((static_cast<Owner&>(component).*Part).*Operation)();
    }
    [[noreturn]] void OutsideScene() const;
    void SkipStep(uint8_t step);
    void ScheduleTyped(void (*run)(Component&), double delay);
    bool IsTypedScheduled(void (*run)(Component&)) const;

    friend class Engine;
    friend class SceneObject;
    friend class RoutineScheduler;

    // Packed tight: a large field carries hundreds of thousands of components.
    SceneObject* object_ = nullptr;
    const ClassInfo* class_ = nullptr;
    // Slots in the engine's lists of the physics, frame and late steps.
    int32_t stepIndex_[3] = {-1, -1, -1};
    int32_t routineCount_ = 0;
    int32_t scheduledCount_ = 0;
    bool enabled_ : 1 = true;
    bool created_ : 1 = false;
    bool on_ : 1 = false;  // between OnEnabled and OnDisabled
    bool firstRunDone_ : 1 = false;
    bool destroyedCalled_ : 1 = false;
    // The steps this component's class turned out not to need.
    uint8_t skipsSteps_ = 0;
};

}  // namespace furrow
