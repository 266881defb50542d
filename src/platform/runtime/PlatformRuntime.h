#pragma once

#include <memory>

#include "platform/core/PlatformServices.h"

namespace furrow {

class AudioMixer;
class BuildSettings;
class Device;
class Engine;
class HeldControls;
class Input;
class MaterialLibrary;
class Physics;
class UiEventSystem;

// The engine's own services, made with each engine in the order written
// here (each may use those above it), and called by name in each phase of
// the frame. Every engine gets one: the layer registers it when the
// program starts.
class PlatformRuntime final : public PlatformServices {
public:
    explicit PlatformRuntime(Engine& engine);
    ~PlatformRuntime() override;

    void SimulatePhysics(float step) override;
    void ReadInput() override;
    void EndFrame() override;
    void SceneUnloading(Scene& scene) override;
    void SceneLoaded(Scene& scene) override;

private:
    std::unique_ptr<BuildSettings> settings_;
    std::unique_ptr<HeldControls> heldControls_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiEventSystem> uiEvents_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<AudioMixer> audio_;
    std::unique_ptr<MaterialLibrary> materials_;
    std::unique_ptr<Device> device_;
};

}  // namespace furrow
