#pragma once

namespace furrow {

struct Scene;

// A service of the engine that takes part in the frame (physics, input,
// audio, adverts...). Modules are created on first use through
// Engine::Module<T>() and live as long as the engine.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // One fixed step of game time, after the per-physics-step callbacks.
    virtual void Simulate(float /*step*/) {}
    // Once a frame, after the physics steps.
    virtual void ReadInput() {}
    // Once a frame, after the late steps.
    virtual void EndFrame() {}
    // The scene is about to be torn down, or has just been put in place.
    virtual void SceneUnloading(Scene& /*scene*/) {}
    virtual void SceneLoaded(Scene& /*scene*/) {}
};

}  // namespace furrow
