/*
 * Runs the garage, where the player browses tractors, buys them with coins or unlocks them through
 * a rewarded advert, and selects one. The screen turns on selectedCharacterPlayer: the browse
 * routines move it, RefreshDisplay brings price and buttons in line with it, and Buy,
 * TractorUnlock and Select act on it. Ownership is kept twice, as a saved flag and as BuyCheck on
 * the tractor's PlayerData; CheckBuy carries the first into the second, and ButtonStatus sets the
 * buttons from the second. The coin labels are refilled from the store in OnFrame. Sounds, adverts
 * and shared panels go through the current MenuHost, looked up at each use.
 */
#include "progression/CharacterSelectionMenu.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/presentation/TweenAnimation.h"
#include "platform/ui/UiGraphics.h"
#include "progression/Coins.h"
#include "progression/MenuHost.h"
#include "progression/PlayerData.h"
#include "progression/RewardOnce.h"
#include "progression/SavedKeys.h"

namespace furrow {

namespace {

using C = CharacterSelectionMenu;

const ClassRegistration<C> registration("CharacterSelectionMenu", [](auto& c) {
    c.Field("particle", &C::particle);
    c.Field("CoinTextGrage", &C::CoinTextGrage);
    c.Field("MenuCoins", &C::MenuCoins);
    c.Field("BuyPlayer", &C::BuyPlayer);
    c.Field("SelectBtn", &C::SelectBtn);
    c.Field("BuyBtn", &C::BuyBtn);
    c.Field("pricebtn", &C::pricebtn);
    c.Field("NextPrvBtns", &C::NextPrvBtns);
    c.Field("LessCoinPanel", &C::LessCoinPanel);
    c.Field("playerObjects", &C::playerObjects);
    c.Field("selectedCharacterPlayer", &C::selectedCharacterPlayer);
    c.Field("addCoins", &C::addCoins);
    c.Field("coinsAmount", &C::coinsAmount);
    c.Field("SpeedMove", &C::SpeedMove);
    c.Field("interval", &C::interval);
    c.Field("coins", &C::coins);
    c.Operation("NextCharacterPlayer", &C::NextCharacterPlayer);
    c.Operation("PreviousCharacterPlayer", &C::PreviousCharacterPlayer);
    c.Operation("Buy", &C::Buy);
    c.Operation("Select", &C::Select);
    c.Operation("Back", &C::Back);
    c.Operation("CoinRewardBtn", &C::CoinRewardBtn);
    c.Operation("TractorRewardBtn", &C::TractorRewardBtn);
    c.Operation("CheckBuy", &C::CheckBuy);
    c.Operation("ButtonStatus", &C::ButtonStatus);
    c.Operation("SetMainCamPos", &C::SetMainCamPos);
    c.Operation("OpenNextPanel", &C::OpenNextPanel);
    c.Operation("OpenPanel", &C::OpenPanel);
    c.Operation("ClosePreviousPanel", &C::ClosePreviousPanel);
    c.Operation("ClosePanel", &C::ClosePanel);
    c.Operation("ButtonClickSoundPlay", &C::ButtonClickSoundPlay);
    c.Operation("AddPnal", &C::AddPnal);
    // Reports setup problems without correcting them. The element number counts from 0, so the
    // third tractor without a PlayerData is reported as playerObjects/2, with its path if the slot
    // is filled.
    c.Check([](C& garage, std::vector<std::string>& problems) {
        if (garage.playerObjects.empty()) problems.push_back("playerObjects: the garage needs at least one tractor");
        for (size_t i = 0; i < garage.playerObjects.size(); ++i) {
            SceneObject* tractor = garage.playerObjects[i];
            if (!tractor || !tractor->GetComponent<PlayerData>()) {
                problems.push_back("playerObjects/" + std::to_string(i) + ": " +
                                   (tractor ? "\"" + tractor->Path() + "\"" : std::string("the element")) +
                                   " needs a PlayerData with its price");
            }
        }
        if (garage.interval < 1) {
            problems.push_back("interval: " + std::to_string(garage.interval) + ", the sky needs at least 1");
        }
    });
});

// The forward and back waits run before the tractors swap, the settle wait after a backward swap.
// The last three pace AddPnalRoutine: 1.5 + 0.2 + 0.1 gives 1.8 seconds of waiting from cover to
// leaving.
constexpr double kForwardStepSeconds = 0.8;
constexpr double kBackStepSeconds = 0.3;
constexpr double kBackSettleSeconds = 0.5;
constexpr double kCoverSeconds = 1.5;
constexpr double kAfterAdvertSeconds = 0.2;
constexpr double kBeforeLeavingSeconds = 0.1;

// Does nothing for an empty slot or a tractor without an Animator. With switchOn false the
// animator's enabled state is left as it was.
void PlayState(SceneObject* tractor, const char* state, bool switchOn) {
    if (!tractor) return;
    Animator* animator = tractor->GetComponent<Animator>();
    if (!animator) return;
    animator->Play(state);
    if (switchOn) animator->SetEnabled(true);
}

void ShowBalance(Text* label, const SaveStore& store) {
    if (label) label->SetText(std::to_string(Read(store, keys::Coins)));
}

// Without a current host this gives an empty Panels, so callers can name a panel without testing
// for the host first.
MenuHost::Panels MenuPanels(Engine& engine) {
    MenuHost* menu = MenuHost::Current(engine);
    return menu ? menu->MenuPanels() : MenuHost::Panels{};
}

}  // namespace

CharacterSelectionMenu* CharacterSelectionMenu::instance(Engine& engine) { return engine.Current<CharacterSelectionMenu>(); }

void CharacterSelectionMenu::OnCreated() { GetEngine().SetCurrent(this); }

void CharacterSelectionMenu::OnDestroyed() {
    GetEngine().ForgetCurrent(*this);
}

// Everything is hidden first, so exactly the saved tractor shows whichever ones the scene left
// active. The index has to be set before RefreshDisplay, which reads it for the price and the
// buttons.
void CharacterSelectionMenu::OnFirstRun() {
    HideAllCharacters();
    selectedCharacterPlayer = SavedTractor();
    ShowTractor(selectedCharacterPlayer);
    RefreshDisplay();
}

void CharacterSelectionMenu::OnFrame() {
    Engine& engine = GetEngine();
    SaveStore& store = engine.Store();
    // While addCoins is on, the balance is overwritten with coinsAmount every frame, so spending
    // does not last. It comes before the labels so that they show the new figure in the same
    // frame.
    if (addCoins) Write(store, keys::Coins, coinsAmount);
    ShowBalance(CoinTextGrage, store);
    ShowBalance(MenuCoins, store);
    // An interval of 0 would make the modulo below divide by zero, and a negative one would turn
    // into a huge unsigned number, so both count as 1.
    uint64_t every = interval < 1 ? 1 : static_cast<uint64_t>(interval);
    if (engine.GetTime().frameCount % every == 0) {
        // The angle is worked out from total time, not added up, so a larger interval makes the
        // sky turn in coarser steps but no slower. With SpeedMove 2, it stands at 20 once time
        // reaches 10, whatever the interval.
        engine.Module<MaterialLibrary>().Sky().SetFloat("_Rotation", static_cast<float>(engine.GetTime().time) * SpeedMove);
    }
    ButtonStatus();
}

// A stored index past this scene's tractors (an edited store, or a build
// with fewer tractors) falls back to tractor 0, which every build has.
int32_t CharacterSelectionMenu::SavedTractor() const {
    int32_t saved = Read(GetEngine().Store(), keys::SelectedCharacterPlayer);
    // With three tractors, a saved 3 or -1 gives 0. An empty list gives 0 as well, so the result
    // is not proof that a tractor exists; users of the index still test for that.
    if (saved < 0 || static_cast<size_t>(saved) >= playerObjects.size()) return 0;
    return saved;
}

// Gives null for an index out of range, an empty slot or a tractor without PlayerData. Callers
// take null as nothing to sell and leave the buttons as they are.
PlayerData* CharacterSelectionMenu::OnDisplay() const {
    if (selectedCharacterPlayer < 0 || static_cast<size_t>(selectedCharacterPlayer) >= playerObjects.size()) return nullptr;
    SceneObject* tractor = playerObjects[static_cast<size_t>(selectedCharacterPlayer)];
    return tractor ? tractor->GetComponent<PlayerData>() : nullptr;
}

void CharacterSelectionMenu::HideAllCharacters() {
    for (SceneObject* tractor : playerObjects) SetActive(tractor, false);
}

void CharacterSelectionMenu::ShowTractor(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < playerObjects.size()) {
        SetActive(playerObjects[static_cast<size_t>(index)], true);
    }
}

// The buttons follow at once, not at the next frame: a click read before
// that frame's refresh acts on the tractor that shows now.
void CharacterSelectionMenu::RefreshDisplay() {
    if (PlayerData* data = OnDisplay(); data && BuyPlayer) BuyPlayer->SetText(std::to_string(data->PurchasingMoney) + "$");
    // CheckBuy has to come before ButtonStatus: it sets BuyCheck from the saved flag, and
    // ButtonStatus chooses between Select and Buy by it.
    CheckBuy();
    ButtonStatus();
}

void CharacterSelectionMenu::MarkOwned() {
    SetActive(SelectBtn, true);
    SetActive(BuyBtn, false);
    SetActive(pricebtn, false);
}

void CharacterSelectionMenu::CheckBuy() {
    PlayerData* data = OnDisplay();
    if (!data) return;
    // The key is made from the tractor's position in playerObjects, and the saved selection is a
    // position too. Reordering the list would hand saved ownership to different tractors. A flag
    // other than 1 returns early, so BuyCheck is set here but never cleared.
    if (Read(GetEngine().Store(), TractorOwnershipKey(selectedCharacterPlayer)) != 1) return;
    data->BuyCheck = true;
    MarkOwned();
}

void CharacterSelectionMenu::ButtonStatus() {
    PlayerData* data = OnDisplay();
    if (!data) return;
    if (data->BuyCheck) {
        MarkOwned();
    } else {
        SetActive(BuyBtn, true);
        SetActive(pricebtn, true);
        SetActive(SelectBtn, false);
    }
}

void CharacterSelectionMenu::NextCharacterPlayer() {
    // The leaving tractor starts "Forward" now and stays visible until ScrollDelay hides it 0.8
    // seconds later. The index must be in range here; SavedTractor and the wrapping in the two
    // routines keep it so while there are tractors.
    if (!playerObjects.empty()) PlayState(playerObjects[static_cast<size_t>(selectedCharacterPlayer)], "Forward", false);
    ButtonClickSoundPlay();
    StartRoutine(ScrollDelay());
}

Routine CharacterSelectionMenu::ScrollDelay() {
    // The browse buttons stay hidden through the wait, so the player cannot start a second step
    // from them while this one is pending.
    SetActive(NextPrvBtns, false);
    co_await Wait(kForwardStepSeconds);
    if (!playerObjects.empty()) {
        // The index is read after the wait, so if Back changed the selection meanwhile, the step
        // starts from the tractor now showing.
        SetActive(playerObjects[static_cast<size_t>(selectedCharacterPlayer)], false);
        ++selectedCharacterPlayer;
        // With three tractors, stepping on from 2 gives 3, which wraps to 0.
        if (static_cast<size_t>(selectedCharacterPlayer) >= playerObjects.size()) selectedCharacterPlayer = 0;
        ShowTractor(selectedCharacterPlayer);
        RefreshDisplay();
    }
    SetActive(NextPrvBtns, true);
}

void CharacterSelectionMenu::PreviousCharacterPlayer() {
    ButtonClickSoundPlay();
    StartRoutine(PreviousBtn());
}

// Backward switches sooner than forward and plays "Reverse" on the
// tractor that arrives rather than on the one that leaves.
Routine CharacterSelectionMenu::PreviousBtn() {
    SetActive(NextPrvBtns, false);
    co_await Wait(kBackStepSeconds);
    if (!playerObjects.empty()) {
        SetActive(playerObjects[static_cast<size_t>(selectedCharacterPlayer)], false);
        --selectedCharacterPlayer;
        // With three tractors, stepping back from 0 gives -1, which becomes 2.
        if (selectedCharacterPlayer < 0) selectedCharacterPlayer = static_cast<int32_t>(playerObjects.size()) - 1;
        ShowTractor(selectedCharacterPlayer);
        // Played only after ShowTractor, so the arriving tractor is already active when its
        // animator is switched on.
        PlayState(playerObjects[static_cast<size_t>(selectedCharacterPlayer)], "Reverse", true);
        RefreshDisplay();
    }
    co_await Wait(kBackSettleSeconds);
    SetActive(NextPrvBtns, true);
}

// The balance is read from the store at the moment of buying: the driving
// scene and the coin adverts write it too.
void CharacterSelectionMenu::Buy() {
    ButtonClickSoundPlay();
    PlayerData* data = OnDisplay();
    if (!data) return;
    SaveStore& store = GetEngine().Store();
    // A balance equal to the price is enough: 500 coins buy a tractor at 500, while 499 open
    // LessCoinPanel and leave the store untouched.
    if (Read(store, keys::Coins) < data->PurchasingMoney) {
        SetActive(LessCoinPanel, true);
    } else {
        if (particle) particle->Play();
        data->BuyCheck = true;
        Write(store, TractorOwnershipKey(selectedCharacterPlayer), 1);
        MarkOwned();
        coins = Read(store, keys::Coins);
        SpendCoins(store, data->PurchasingMoney);
        // Shown after the spending so the garage label drops at once; MenuCoins follows in the
        // next OnFrame.
        ShowBalance(CoinTextGrage, store);
    }
    CheckBuy();
}

void CharacterSelectionMenu::Select(SceneObject* Panel) {
    AddPnal();
    ButtonClickSoundPlay();
    Write(GetEngine().Store(), keys::SelectedCharacterPlayer, selectedCharacterPlayer);
    SetActive(Panel, true);
    SetActive(MenuPanels(GetEngine()).MenuEnv, false);
}

void CharacterSelectionMenu::AddPnal() { StartRoutine(AddPnalRoutine()); }

Routine CharacterSelectionMenu::AddPnalRoutine() {
    SetActive(MenuPanels(GetEngine()).AddsPanel, true);
    co_await Wait(kCoverSeconds);
    // The host is looked up again after the wait instead of being held across it, since the
    // current one may have changed by then.
    if (MenuHost* menu = MenuHost::Current(GetEngine())) menu->ShowInterstitial();
    co_await Wait(kAfterAdvertSeconds);
    SetActive(MenuPanels(GetEngine()).AddsPanel, false);
    co_await Wait(kBeforeLeavingSeconds);
    SetActive(MenuPanels(GetEngine()).MenuEnv, false);
}

// Leaving the garage shows the saved tractor again, and the browsing index
// follows it: the next browse step then hides the tractor that shows, and
// Buy acts on the tractor the player sees.
void CharacterSelectionMenu::Back() {
    ButtonClickSoundPlay();
    HideAllCharacters();
    selectedCharacterPlayer = SavedTractor();
    ShowTractor(selectedCharacterPlayer);
    RefreshDisplay();
}

void CharacterSelectionMenu::CoinRewardBtn() {
    MenuHost* menu = MenuHost::Current(GetEngine());
    if (!menu) return;
    // Both outcomes are handed over as callbacks that capture this component, so it must still
    // exist when the advert reports back. With no host the click ends above, without the
    // RewardFail panel.
    RewardCallbacks callbacks = RewardOnce([this] { GiveCoinReward(); }, [this] { RewardFail(); });
    menu->ShowRewarded(std::move(callbacks.onReward), std::move(callbacks.onFailure));
}

void CharacterSelectionMenu::GiveCoinReward() {
    SaveStore& store = GetEngine().Store();
    // Only the store changes here; the labels pick up the new balance in OnFrame.
    AddCoins(store, kCoinReward);
    SetActive(MenuPanels(GetEngine()).RewardedPanel, true);
}

void CharacterSelectionMenu::TractorRewardBtn() {
    MenuHost* menu = MenuHost::Current(GetEngine());
    if (!menu) return;
    RewardCallbacks callbacks = RewardOnce([this] { TractorUnlock(); }, [this] { RewardFail(); });
    menu->ShowRewarded(std::move(callbacks.onReward), std::move(callbacks.onFailure));
}

// The tractor on display when the reward arrives is the one unlocked.
void CharacterSelectionMenu::TractorUnlock() {
    PlayerData* data = OnDisplay();
    if (!data) return;
    if (particle) particle->Play();
    data->BuyCheck = true;
    Write(GetEngine().Store(), TractorOwnershipKey(selectedCharacterPlayer), 1);
    MarkOwned();
}

void CharacterSelectionMenu::RewardFail() { SetActive(MenuPanels(GetEngine()).RewardFail, true); }

// Copies the pose once, so the camera does not follow Pos if it moves later.
void CharacterSelectionMenu::SetMainCamPos(SceneObject* Pos) {
    Camera* camera = Camera::Main(GetEngine());
    if (!camera || !Pos) return;
    Transform& view = camera->GetTransform();
    view.SetPosition(Pos->GetTransform().Position());
    view.SetRotation(Pos->GetTransform().Rotation());
}

void CharacterSelectionMenu::OpenNextPanel(SceneObject* NextPanel) {
    ButtonClickSoundPlay();
    if (!NextPanel) return;
    // Switched on before its tweens restart, so that "Open" plays on an active panel.
    NextPanel->SetActive(true);
    RestartTweens(*NextPanel, "Open");
}

void CharacterSelectionMenu::OpenPanel(SceneObject* NextPanel) {
    ButtonClickSoundPlay();
    SetActive(NextPanel, true);
}

// The close tween runs on an active panel; hiding it is the tween's or the
// scene's business.
void CharacterSelectionMenu::ClosePreviousPanel(SceneObject* PreviousPanel) {
    if (PreviousPanel) RestartTweens(*PreviousPanel, "Close");
}

// Hides the panel at once, with no closing tween and no click sound, unlike ClosePreviousPanel,
// which restarts the tween and leaves the panel active.
void CharacterSelectionMenu::ClosePanel(SceneObject* PreviousPanel) { SetActive(PreviousPanel, false); }

void CharacterSelectionMenu::ButtonClickSoundPlay() {
    if (MenuHost* menu = MenuHost::Current(GetEngine())) menu->ButtonClickSoundPlay();
}

}  // namespace furrow
