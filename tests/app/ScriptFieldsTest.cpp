/*
 * Looks up a fixed list of "Class.field" names in the class registry and fails for a name that is
 * not registered. No engine or scene is made, so it checks declarations and not behaviour. A
 * renamed field shows up here by name, before a scenario script trips over it.
 */
#include <gtest/gtest.h>

#include "platform/core/Reflection.h"

namespace furrow::testing {
namespace {

// The engine's field names that scenario scripts are written against.
// Every component has an "enabled" switch, so those need no declaration.
TEST(ScriptFields, EveryEngineFieldScriptsUseIsDeclared) {
    const char* const fields[] = {
        "Rigidbody.isKinematic", "Rigidbody.useGravity", "Animator.state", "Animation.clip", "AudioSource.clip",
        "AudioSource.volume", "AudioSource.isPlaying", "ParticleSystem.isPlaying", "TrailRenderer.emitting",
        "Slider.value", "Slider.maxValue", "Text.text", "Image.fillAmount", "Image.sprite", "Button.interactable",
        "InputField.text", "VehicleController.speed", "VehicleController.maxspeed",
        "VehicleController.minEnginePitch", "VehicleController.maxEnginePitch", "VehicleController.minEngineVolume",
        "VehicleController.maxEngineVolume", "VehicleController.idleEngineVolume", "VehicleCamera.TPSHeight",
        "VehicleCamera.TPSDistance", "VehicleCamera.TPSPitch", "VehicleCamera.TPSOffset", "VehicleCamera.target",
        "Transform.position", "Transform.rotation", "Engine.timeScale", "Engine.frameCount",
        "Engine.targetFrameRate", "Engine.vSyncCount", "Engine.sleepTimeout", "Engine.skyRotation",
        "Engine.autoSyncTransforms", "Engine.loggerEnabled", "Engine.openedUrls"};
    for (std::string name : fields) {
        // Splits at the first dot: in "Text.text" it is at 4, giving class "Text" and field "text"
        // from index 5.
        size_t dot = name.find('.');
        const ClassInfo* info = ClassRegistry::Get().Find(name.substr(0, dot));
        // Fatal, because info is dereferenced next; a missing field is only noted, so one run
        // lists several.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_NE(info->FindField(name.substr(dot + 1)), nullptr) << name;
    }
    // For these the scripts need just the common switch, so being a component is enough.
    for (const char* switchable : {"BoxCollider", "Animator", "MeshRenderer", "TrailRenderer", "Camera", "AudioListener"}) {
        const ClassInfo* info = ClassRegistry::Get().Find(switchable);
        ASSERT_NE(info, nullptr) << switchable;
        EXPECT_TRUE(info->isComponent) << switchable;
    }
}

}  // namespace
}  // namespace furrow::testing
