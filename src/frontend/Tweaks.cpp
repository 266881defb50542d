#include "frontend/Tweaks.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"

namespace furrow {

namespace {

const ClassRegistration<Tweaks> registration("Tweaks", [](auto& c) {
    c.Field("debug", &Tweaks::debug);
    c.Field("lowMemoryDevice", &Tweaks::lowMemoryDevice);
    // Read only: the device's memory is a fact, not a setting.
    c.template Property<int32_t>("SystemMemorySize", [](Tweaks& t) { return t.SystemMemorySize(); },
                                 [](Tweaks&, const int32_t&) {});
    c.Operation("CollectGarbage", &Tweaks::CollectGarbage);
    c.Operation("DisableScreenTimeout", &Tweaks::DisableScreenTimeout);
});

}  // namespace

Tweaks* Tweaks::Instance(Engine& engine) {
    if (!engine.Current<Tweaks>()) engine.SetCurrent(engine.FindFirst<Tweaks>());
    return engine.Current<Tweaks>();
}

void Tweaks::OnCreated() {
    // Read first, also by a copy about to remove itself.
    systemMemorySize = GetEngine().Module<Device>().SystemMemoryMegabytes();
    Tweaks* existing = Instance(GetEngine());
    if (existing && existing != this) {
        GetEngine().Destroy(Object());
        return;
    }
    GetEngine().SetCurrent(this);
    GetEngine().KeepAcrossScenes(Object());
    sceneLoaded_ = GetEngine().Scenes().sceneLoaded.Connect(
        [this](Scene& scene, const std::string& mode) { OnSceneLoaded(scene, mode); });
}

void Tweaks::OnDestroyed() {
    sceneLoaded_.Disconnect();
    GetEngine().ForgetCurrent(*this);
}

void Tweaks::OnSceneLoaded(Scene& scene, const std::string& mode) {
    SetFrameRate();
    DisableScreenTimeout();
    if (debug) DisableLogging();
    DisableVSync();
    GetEngine().Log("OnSceneLoaded: " + scene.name);
    GetEngine().Log(mode);
}

// Devices with memory to spare run at the screen's rate; the rest keep the
// platform's default.
void Tweaks::SetFrameRate() {
    Device& device = GetEngine().Module<Device>();
    device.SetTargetFrameRate(systemMemorySize > lowMemoryDevice ? device.ScreenRefreshRate() : -1);
}

void Tweaks::DisableScreenTimeout() { GetEngine().Module<Device>().SetSleepTimeout(Device::kNeverSleep); }

// Despite the name, a debug build wants the log: this switches it on.
void Tweaks::DisableLogging() { GetEngine().Module<Device>().SetLoggerEnabled(true); }

void Tweaks::DisableVSync() {
    Device& device = GetEngine().Module<Device>();
    if (device.IsMobilePlatform()) device.SetVSyncCount(0);
}

void Tweaks::CollectGarbage() { GetEngine().Module<Device>().CollectGarbage(); }

bool Tweaks::CheckInternetConnection() {
    return GetEngine().Module<Device>().Reachability() != NetworkReachability::NotReachable;
}

}  // namespace furrow
