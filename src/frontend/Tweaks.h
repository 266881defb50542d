#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Signal.h"

namespace furrow {

class Engine;
struct Scene;

// The one device-settings object of a run: it lives across scene changes and
// after every scene load sets the frame rate for the device's memory, keeps
// the screen awake, turns vertical sync off on phones and logs the load.
// Later copies (a scene loaded again) remove themselves.
class Tweaks : public Component {
public:
    bool debug = false;
    int32_t lowMemoryDevice = 3072;  // megabytes

    // The recorded object; while none is recorded, the first active one in
    // the loaded scenes (recorded if found). May be null.
    static Tweaks* Instance(Engine& engine);
    // The device's memory in megabytes, read when the object was created.
    int32_t SystemMemorySize() const { return systemMemorySize; }

    void CollectGarbage();
    // Any network: carrier data or a local network.
    bool CheckInternetConnection();
    void DisableScreenTimeout();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnSceneLoaded(Scene& scene, const std::string& mode);
    void SetFrameRate();
    void DisableLogging();
    void DisableVSync();

    int32_t systemMemorySize = 0;
    Connection sceneLoaded_;
};

}  // namespace furrow
