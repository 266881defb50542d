#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace furrow {

// The two callbacks of one rewarded advert, sharing one flag: whichever
// arrives first runs, once, and the other never does. A layer that
// answered twice would otherwise pay twice.
struct RewardCallbacks {
    std::function<void()> onReward;
    std::function<void()> onFailure;
};

inline RewardCallbacks RewardOnce(std::function<void()> onReward, std::function<void()> onFailure) {
    auto answered = std::make_shared<bool>(false);
    auto once = [answered](std::function<void()> callback) {
        return [answered, callback = std::move(callback)] {
            if (*answered) return;
            *answered = true;
            callback();
        };
    };
    return RewardCallbacks{once(std::move(onReward)), once(std::move(onFailure))};
}

}  // namespace furrow
