#pragma once

// A small scene built in a test: objects are added to it, then it is put in
// place and frames are run at a fixed rate.

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace furrow::testing {

class Stage {
public:
    explicit Stage(EngineOptions options = {}, double framesPerSecond = 60) : engine(std::move(options)) {
        engine.SetClock(std::make_unique<VirtualClock>(framesPerSecond));
        scene_ = std::make_unique<Scene>();
        scene_->name = "Stage";
    }

    SceneObject& Add(const std::string& name, bool active = true) {
        SceneObject& added = Root(std::make_unique<SceneObject>(name));
        added.SetActive(active);
        return added;
    }
    SceneObject& Root(std::unique_ptr<SceneObject> object) {
        scene_->roots.push_back(std::move(object));
        return *scene_->roots.back();
    }

    // Puts the scene in place and runs its first frame.
    void Start() {
        engine.Scenes().Activate(std::move(scene_));
        engine.RunFrame();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    // Runs frames until `seconds` more of game time have passed.
    void Seconds(double seconds) {
        double until = engine.GetTime().time + seconds - 1e-9;
        while (engine.GetTime().time < until) engine.RunFrame();
    }

    Engine engine;

protected:
    std::unique_ptr<Scene> scene_;
};

}  // namespace furrow::testing
