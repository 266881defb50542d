#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace furrow {

class Engine;

class ParticleSystem;
class PlayerData;
class Text;

// The tractor garage of the main menu: one tractor on display at a time,
// browsed with wrap-around, bought with coins or unlocked by a rewarded
// advert, and selected for the next drive. It also shows the balance,
// pays for coin adverts and turns the menu's sky.
class CharacterSelectionMenu : public Component {
public:
    ParticleSystem* particle = nullptr;
    Text* CoinTextGrage = nullptr;
    Text* MenuCoins = nullptr;
    Text* BuyPlayer = nullptr;  // price of the tractor on display, "300$"
    SceneObject* SelectBtn = nullptr;
    SceneObject* BuyBtn = nullptr;
    SceneObject* pricebtn = nullptr;
    SceneObject* NextPrvBtns = nullptr;  // hidden while a browse step runs
    SceneObject* LessCoinPanel = nullptr;
    std::vector<SceneObject*> playerObjects;  // each carries a PlayerData
    int32_t selectedCharacterPlayer = 0;      // the tractor on display
    bool addCoins = false;                    // balance override, every frame
    int32_t coinsAmount = 99999;
    float SpeedMove = 0.5f;  // sky turn per second
    int32_t interval = 5;    // sky refreshed on frames that are multiples of this
    int32_t coins = 0;       // working copy during a purchase

    static CharacterSelectionMenu* instance(Engine& engine);

    void NextCharacterPlayer();
    void PreviousCharacterPlayer();
    void Buy();
    void Select(SceneObject* Panel);
    void Back();
    void CoinRewardBtn();
    void TractorRewardBtn();
    void CheckBuy();
    void ButtonStatus();
    void SetMainCamPos(SceneObject* Pos);
    void OpenNextPanel(SceneObject* NextPanel);
    void OpenPanel(SceneObject* NextPanel);
    void ClosePreviousPanel(SceneObject* PreviousPanel);
    void ClosePanel(SceneObject* PreviousPanel);
    void ButtonClickSoundPlay();
    void AddPnal();

    static constexpr int32_t kCoinReward = 1000;

    // The model of the tractor on display, or null.
    PlayerData* OnDisplay() const;

protected:
    void OnCreated() override;
    void OnFirstRun() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void HideAllCharacters();
    void ShowTractor(int32_t index);
    void RefreshDisplay();
    void MarkOwned();
    int32_t SavedTractor() const;
    Routine ScrollDelay();
    Routine PreviousBtn();
    Routine AddPnalRoutine();
    void GiveCoinReward();
    void TractorUnlock();
    void RewardFail();
};

}  // namespace furrow
