#include "progression/LoadingPercent.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/SceneManager.h"
#include "platform/ui/UiGraphics.h"

namespace furrow {

std::string LoadingPercentText(float progress) {
    // Single precision, so 0.1125 reads 12.5 and rounds to the even 12;
    // nearbyint rounds halves to even in the default rounding mode.
    float fraction = std::clamp(progress / 0.9f, 0.0f, 1.0f);
    return std::to_string(static_cast<int>(std::nearbyint(fraction * 100.0f))) + "%";
}

Routine LoadBehindPercentage(SceneManager& scenes, std::string sceneName, Text* percent, double holdSeconds,
                             std::function<void()> beforeLettingIn) {
    std::shared_ptr<SceneLoadOperation> load = scenes.LoadSceneAsync(sceneName);
    if (!load) co_return;
    load->allowSceneActivation = false;
    while (!load->IsDone()) {
        if (percent) percent->SetText(LoadingPercentText(load->Progress()));
        if (load->Progress() >= 0.9f) {
            co_await Wait(holdSeconds);
            if (beforeLettingIn) beforeLettingIn();
            load->allowSceneActivation = true;
        }
        co_await NextFrame();
    }
}

}  // namespace furrow
