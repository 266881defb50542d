#pragma once

namespace furrow {

struct Scene;

// A service of the game (adverts, analytics), created on first use through
// Engine::Module<T>() and living as long as the engine. Its hooks run in
// the order the services were created.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Once a frame, after the platform has read this frame's input and
    // before the per-frame steps, so what a service decides is seen by them.
    virtual void ReadInput() {}
    // Once a frame, before the platform's end of frame.
    virtual void EndFrame() {}
    // The scene is about to be torn down, or has just been put in place.
    virtual void SceneUnloading(Scene& /*scene*/) {}
    virtual void SceneLoaded(Scene& /*scene*/) {}
};

}  // namespace furrow
