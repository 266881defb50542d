#pragma once

// A test component that writes every trigger and collision callback it
// receives to a shared log, as "Receiver.Enter(Other)" (triggers) or
// "Receiver.CollisionEnter(Other)" (collisions, naming the other side's
// object), and keeps the last collision it saw.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace furrow::testing {

using Log = std::vector<std::string>;

class PhysicsProbe : public Component {
public:
    Log* log = nullptr;
    bool recordStays = true;
    Collision lastCollision;
    // Runs inside a trigger enter, for tests that change things there.
    std::function<void(PhysicsProbe&, Collider&)> onEnter;
    std::function<void(PhysicsProbe&, Collider&)> onStay;  // the same, inside a stay

    void OnTriggerEnter(Collider& other) override {
        Record("Enter", other.Object().Name());
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerStay(Collider& other) override {
        if (recordStays) Record("Stay", other.Object().Name());
        if (onStay) onStay(*this, other);
    }
    void OnTriggerLeave(Collider& other) override { Record("Leave", other.Object().Name()); }
    void OnCollisionEnter(const Collision& c) override {
        lastCollision = c;
        Record("CollisionEnter", c.object->Name());
    }
    void OnCollisionStay(const Collision& c) override {
        lastCollision = c;
        if (recordStays) Record("CollisionStay", c.object->Name());
    }
    void OnCollisionLeave(const Collision& c) override { Record("CollisionLeave", c.object->Name()); }

private:
    void Record(const std::string& what, const std::string& other) {
        if (log) log->push_back(Object().Name() + "." + what + "(" + other + ")");
    }
};

// Builds a scene from root objects and puts it in place at once.
inline void ActivatePhysicsScene(Engine& engine, std::vector<std::unique_ptr<SceneObject>> roots) {
    auto scene = std::make_unique<Scene>();
    scene->name = "PhysicsTest";
    scene->roots = std::move(roots);
    engine.Scenes().Activate(std::move(scene));
}

inline std::unique_ptr<SceneObject> ObjectAt(const std::string& name, Vector3 position) {
    auto object = std::make_unique<SceneObject>(name);
    object->GetTransform().SetPosition(position);
    return object;
}

template <class C = BoxCollider>
C& AddBox(SceneObject& object, Vector3 size, bool trigger = false) {
    auto& box = object.AddComponent<C>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
}

inline Rigidbody& AddBody(SceneObject& object, bool kinematic, bool gravity = true, float mass = 1) {
    auto& body = object.AddComponent<Rigidbody>();
    body.SetKinematic(kinematic);
    body.SetUseGravity(gravity);
    body.SetMass(mass);
    return body;
}

inline PhysicsProbe& AddProbe(SceneObject& object, Log& log) {
    auto& probe = object.AddComponent<PhysicsProbe>();
    probe.log = &log;
    return probe;
}

// Runs frames until `steps` more physics steps have run (60 frames a second
// against 50 steps a second means some frames run none).
inline void RunSteps(Engine& engine, int steps) {
    Physics& physics = engine.Module<Physics>();
    uint64_t until = physics.StepCount() + static_cast<uint64_t>(steps);
    while (physics.StepCount() < until) engine.RunFrame();
}

}  // namespace furrow::testing
