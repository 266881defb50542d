/*
 * Builds the engine's services, owns them, and passes each phase of the frame on to those that
 * take part in it. The static registration gives the engine a factory, and the constructor then
 * makes the services one by one, providing each to the engine before the next is built. Input is
 * read before UI events, because the latter work from the pointers just read.
 */
#include "platform/runtime/PlatformRuntime.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/HeldControls.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/presentation/Material.h"
#include "platform/ui/UiEventSystem.h"

namespace furrow {

namespace {

// Hands the service to the engine at once, so the next one made may ask for it.
template <class T>
std::unique_ptr<T> Provided(Engine& engine, std::unique_ptr<T> service) {
    // The engine gets the service itself, while ownership stays with the pointer returned to the
    // member.
    engine.Provide(*service);
    return service;
}

const PlatformRegistration platformRegistration(
    [](Engine& engine) -> std::unique_ptr<PlatformServices> { return std::make_unique<PlatformRuntime>(engine); });

}  // namespace

// Members are built in the order the header declares them, whatever the order here. UiEventSystem
// dereferences `input_` and Device dereferences `settings_`, so those must stay declared earlier.
PlatformRuntime::PlatformRuntime(Engine& engine)
    : settings_(Provided(engine, std::make_unique<BuildSettings>(engine))),
      heldControls_(Provided(engine, std::make_unique<HeldControls>())),
      input_(Provided(engine, std::make_unique<Input>(engine))),
      uiEvents_(Provided(engine, std::make_unique<UiEventSystem>(*input_))),
      physics_(Provided(engine, std::make_unique<Physics>(engine))),
      audio_(Provided(engine, std::make_unique<AudioMixer>(engine))),
      materials_(Provided(engine, std::make_unique<MaterialLibrary>(engine))),
      device_(Provided(engine, std::make_unique<Device>(engine, *settings_))) {}

// Defined here because the header only forward-declares the services, and unique_ptr needs their
// full types to delete them. They go in reverse order, the device first and the settings last.
PlatformRuntime::~PlatformRuntime() = default;

void PlatformRuntime::SimulatePhysics(float step) { physics_->Simulate(step); }

void PlatformRuntime::ReadInput() {
    input_->ReadInput();
    // After the input: presses, drags and clicks go by this frame's pointers.
    uiEvents_->ReadInput();
}

void PlatformRuntime::EndFrame() {
    audio_->EndFrame();
    materials_->EndFrame();
}

void PlatformRuntime::SceneUnloading(Scene& scene) {
    uiEvents_->SceneUnloading(scene);
    physics_->SceneUnloading(scene);
}

void PlatformRuntime::SceneLoaded(Scene& scene) { physics_->SceneLoaded(scene); }

}  // namespace furrow
