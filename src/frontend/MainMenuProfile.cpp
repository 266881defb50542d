// The main menu's side of the profile: the name labels, avatar and flag
// images shown from the saved keys, and the step from the panel to the menu.

#include "frontend/MainMenuManager.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/Animator.h"
#include "platform/ui/UiGraphics.h"
#include "progression/SavedKeys.h"

namespace furrow {

namespace {

constexpr double kSaveProfileDelay = 0.1;

// An index from an older build may lie past the pictures of this scene:
// the images keep what they show.
void ShowPicture(const std::vector<Image*>& images, const std::vector<const Picture*>& pictures, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= pictures.size()) return;
    for (Image* image : images) {
        if (image) image->sprite = pictures[static_cast<size_t>(index)];
    }
}

}  // namespace

void MainMenuManager::ProfileAvatar() {
    ShowPicture(AvatarDP, AllAvatar, Read(GetEngine().Store(), keys::AvatarIndex));
}

void MainMenuManager::ProfileCountry() {
    ShowPicture(CountryFlags, AllFlags, Read(GetEngine().Store(), keys::CountryIndex));
}

void MainMenuManager::ProfileUserName() {
    const SaveStore& store = GetEngine().Store();
    std::string shown = Read(store, keys::Guest) == 1 ? std::string(keys::kGuestName) : Read(store, keys::FaceName);
    for (Text* label : ProfileName) {
        if (label) label->SetText(shown);
    }
}

// Closing the panel itself is left to the button's own wiring.
void MainMenuManager::SaveCountryBtn() { ShowMenu(); }

void MainMenuManager::SaveCntryBtn() { StartRoutine(SaveCountryAfterWait()); }

Routine MainMenuManager::SaveCountryAfterWait() {
    co_await Wait(kSaveProfileDelay);
    ShowMenu();
}

void MainMenuManager::ShowMenu() {
    if (MenuCam) {
        if (Animator* animator = MenuCam->GetComponent<Animator>()) animator->SetEnabled(true);
    }
    SetActive(MenuPanel, true);
    SetActive(MenuEnv, true);
}

}  // namespace furrow
