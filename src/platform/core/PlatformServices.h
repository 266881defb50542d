#pragma once

#include <memory>

namespace furrow {

class Engine;
struct Scene;

// The frame work of the engine's own services (physics, input, UI events,
// audio, materials, device). The engine's core cannot see those layers, so
// the layer above them all implements this and installs it in every engine.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;
    // One fixed step of game time, after the per-physics-step callbacks.
    virtual void SimulatePhysics(float step) = 0;
    // Once a frame, after the physics steps.
    virtual void ReadInput() = 0;
    // Once a frame, after the late steps and the destruction.
    virtual void EndFrame() = 0;
    // The scene is about to be torn down, or has just been put in place.
    virtual void SceneUnloading(Scene& scene) = 0;
    virtual void SceneLoaded(Scene& scene) = 0;
};

using PlatformFactory = std::unique_ptr<PlatformServices> (*)(Engine&);

// Made once, as a static object, by the layer that implements the
// platform's services; every engine constructed after it gets them.
struct PlatformRegistration {
    explicit PlatformRegistration(PlatformFactory factory);
};

}  // namespace furrow
