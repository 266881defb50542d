#pragma once

// The menu that the level map and the garage sit in, reduced to what they
// use: it records clicks, interstitials and banner hides, and keeps the
// callbacks of each rewarded request for the test to answer.

#include <functional>
#include <vector>

#include "progression/MenuHost.h"

namespace furrow::testing {

class FakeMenu : public MenuHost {
public:
    explicit FakeMenu(Engine& engine) : engine_(engine) { PublishMenu(engine_); }
    ~FakeMenu() { WithdrawMenu(engine_); }

    Panels MenuPanels() const override { return panels; }
    void ButtonClickSoundPlay() override { ++clicks; }
    void ShowInterstitial() override { ++interstitials; }
    void ShowRewarded(std::function<void()> onReward, std::function<void()> onFailure) override {
        rewarded.push_back({std::move(onReward), std::move(onFailure)});
    }
    void HideBanner(int32_t slot) override { hiddenBanners.push_back(slot); }

    struct Request {
        std::function<void()> onReward;
        std::function<void()> onFailure;
    };
    Panels panels;
    int clicks = 0;
    int interstitials = 0;
    std::vector<int32_t> hiddenBanners;
    std::vector<Request> rewarded;

private:
    Engine& engine_;
};

}  // namespace furrow::testing
