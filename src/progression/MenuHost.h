#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Engine.h"

namespace furrow {

class SceneObject;

// What the level map and the garage use of the menu they sit in: four of
// its panels, its click sound and its advert requests. The menu's
// controller lives in a higher layer and publishes itself here while its
// scene is loaded, so this layer never names it.
class MenuHost {
public:
    struct Panels {
        SceneObject* AddsPanel = nullptr;
        SceneObject* MenuEnv = nullptr;
        SceneObject* RewardedPanel = nullptr;
        SceneObject* RewardFail = nullptr;
    };

    // The menu of the loaded main menu scene, or null.
    static MenuHost* Current(Engine& engine) { return engine.Current<MenuHost>(); }

    virtual Panels MenuPanels() const = 0;
    virtual void ButtonClickSoundPlay() = 0;
    virtual void ShowInterstitial() = 0;
    // At most one of the two callbacks runs, and possibly neither.
    virtual void ShowRewarded(std::function<void()> onReward, std::function<void()> onFailure) = 0;
    virtual void HideBanner(int32_t slot) = 0;

protected:
    MenuHost() = default;
    ~MenuHost() = default;
    void PublishMenu(Engine& engine) { engine.SetCurrent<MenuHost>(this); }
    void WithdrawMenu(Engine& engine) { engine.ForgetCurrent<MenuHost>(*this); }
};

}  // namespace furrow
