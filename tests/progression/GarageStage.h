#pragma once

// The garage on a small stage: three tractors with prices 0 (owned in the
// scene), 300 and 500, each with a "Forward"/"Reverse" animator, the
// buttons, labels and panels, wired to the controller as the menu scene
// is. Keys are written before Start().

#include <string>

#include "../presentation/Stage.h"
#include "FakeMenu.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/ui/UiGraphics.h"
#include "progression/CharacterSelectionMenu.h"
#include "progression/PlayerData.h"

namespace furrow::testing {

class GarageStage : public Stage {
public:
    GarageStage() {
        menu.panels.AddsPanel = &Add("MenuCover", false);
        menu.panels.MenuEnv = &Add("MenuEnv");
        menu.panels.RewardedPanel = &Add("Rewarded", false);
        menu.panels.RewardFail = &Add("RewardFail", false);
        garage = &Add("Garage").AddComponent<CharacterSelectionMenu>();
        garage->particle = &Add("Sparkle").AddComponent<ParticleSystem>();
        garage->particle->playOnAwake = false;
        garage->CoinTextGrage = &Add("GarageCoins").AddComponent<Text>();
        garage->MenuCoins = &Add("MenuCoins").AddComponent<Text>();
        garage->BuyPlayer = &Add("Price").AddComponent<Text>();
        garage->SelectBtn = &Add("Select", false);
        garage->BuyBtn = &Add("Buy", false);
        garage->pricebtn = &Add("PriceTag", false);
        garage->NextPrvBtns = &Add("Browse");
        garage->LessCoinPanel = &Add("LessCoins", false);
        const int prices[] = {0, 300, 500};
        for (int i = 0; i < 3; ++i) {
            SceneObject& tractor = Add("Tractor" + std::to_string(i));
            PlayerData& data = tractor.AddComponent<PlayerData>();
            data.Number = i;
            data.PurchasingMoney = prices[i];
            data.BuyCheck = i == 0;
            tractor.AddComponent<Animator>().states = {"Idle", "Forward", "Reverse"};
            garage->playerObjects.push_back(&tractor);
        }
    }

    // Which tractors show: "1" for a shown one, "0" otherwise.
    std::string Shown() const {
        std::string shown;
        for (SceneObject* tractor : garage->playerObjects) shown += tractor->ActiveSelf() ? '1' : '0';
        return shown;
    }
    bool SelectShown() const { return garage->SelectBtn->ActiveSelf() && !garage->BuyBtn->ActiveSelf(); }
    // Runs a browse step to its end.
    void Next() {
        garage->NextCharacterPlayer();
        Seconds(1);
    }
    void Previous() {
        garage->PreviousCharacterPlayer();
        Seconds(1);
    }

    FakeMenu menu{engine};
    CharacterSelectionMenu* garage;
};

}  // namespace furrow::testing
