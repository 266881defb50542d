#pragma once

// A test component that writes each life step it receives to a shared log,
// as "Name.Step", so tests can compare the order with what they expect.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace furrow::testing {

using Log = std::vector<std::string>;

class Recorder : public Component {
public:
    Log* log = nullptr;
    bool recordFrames = true;
    // Runs inside the named step, once, for tests that change the tree there.
    std::string actOn;
    std::function<void(Recorder&)> action;

    void Record(const std::string& step) {
        if (log) log->push_back(Object().Name() + "." + step);
        if (action && step == actOn) std::exchange(action, nullptr)(*this);
    }
    using Component::StartRoutine;

protected:
    void OnCreated() override { Record("Created"); }
    void OnEnabled() override { Record("Enabled"); }
    void OnDisabled() override { Record("Disabled"); }
    void OnFirstRun() override { Record("FirstRun"); }
    void OnFrame() override {
        if (recordFrames) Record("Frame");
    }
    void OnLateStep() override {
        if (recordFrames) Record("Late");
    }
    void OnDestroyed() override { Record("Destroyed"); }
};

// Builds a scene from root objects and puts it in place at once.
inline void ActivateScene(Engine& engine, std::vector<std::unique_ptr<SceneObject>> roots, std::string name = "Test") {
    auto scene = std::make_unique<Scene>();
    scene->name = std::move(name);
    scene->roots = std::move(roots);
    engine.Scenes().Activate(std::move(scene));
}

inline std::unique_ptr<SceneObject> RecordedObject(const std::string& name, Log& log, bool active = true) {
    auto object = std::make_unique<SceneObject>(name);
    object->AddComponent<Recorder>().log = &log;
    object->SetActive(active);
    return object;
}

inline Recorder& RecorderOf(SceneObject& object) { return *object.GetComponent<Recorder>(); }

}  // namespace furrow::testing
