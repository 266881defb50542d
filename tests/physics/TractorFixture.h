#pragma once

// A tractor built in code, as the game's scenes build one: a 3,500 kg body
// with its origin on the ground, a chassis box, small steered front wheels
// and big driven rear wheels, on a large flat field.

#include <memory>
#include <vector>

#include "PhysicsProbe.h"
#include "platform/input/HeldControls.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow::testing {

inline std::unique_ptr<SceneObject> FlatField() {
    auto ground = ObjectAt("Ground", {0, -0.5f, 0});
    AddBox(*ground, {2000, 1, 2000});
    return ground;
}

inline std::unique_ptr<SceneObject> MakeTractor(const std::string& name, Vector3 position) {
    auto tractor = ObjectAt(name, position);
    AddBody(*tractor, false, true, 3500).SetCenterOfMass({0, 0.7f, 0});
    auto& chassis = AddBox(*tractor, {1.8f, 1.2f, 3.6f});
    chassis.SetCenter({0, 1.4f, 0});
    auto& vehicle = tractor->AddComponent<VehicleController>();
    auto wheel = [&](const char* wheelName, Vector3 hub) {
        SceneObject& w = tractor->CreateChild(wheelName);
        w.GetTransform().SetLocalPosition(hub);
        return &w;
    };
    vehicle.frontWheels = {wheel("FrontLeft", {-0.85f, 0.45f, 1.3f}), wheel("FrontRight", {0.85f, 0.45f, 1.3f})};
    vehicle.rearWheels = {wheel("RearLeft", {-0.9f, 0.75f, -1.1f}), wheel("RearRight", {0.9f, 0.75f, -1.1f})};
    return tractor;
}

struct TractorWorld {
    Engine engine;
    SceneObject* tractor = nullptr;

    // The field, the tractor at `at`, then any other roots.
    explicit TractorWorld(Vector3 at = {}, std::vector<std::unique_ptr<SceneObject>> others = {}) {
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(FlatField());
        roots.push_back(MakeTractor("Tractor", at));
        tractor = roots.back().get();
        for (auto& other : others) roots.push_back(std::move(other));
        ActivatePhysicsScene(engine, std::move(roots));
    }
    VehicleController& Vehicle() { return *tractor->GetComponent<VehicleController>(); }
    Rigidbody& Body() { return *tractor->GetComponent<Rigidbody>(); }
    void Hold(float throttle, float steer, float brake) {
        engine.Module<HeldControls>().script = {throttle, steer, brake};
    }
    void Seconds(double seconds) { RunSteps(engine, static_cast<int>(seconds * 50 + 0.5)); }
};

}  // namespace furrow::testing
