/*
 * Turns clicks on a grid of pictures, and the text of two input fields, into saved keys, and has
 * the main menu redraw from those keys. ItemBtn changes only SelectedItem and what is visible; the
 * index is stored when AvatarBtn or CountryBtn runs, each under its own key. Every store comes
 * before the call into MainMenuManager, whose Profile methods take no argument and read the store
 * again. With no current menu the values are still saved.
 */
#include "frontend/CountySelection.h"

#include "frontend/MainMenuManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiGraphics.h"
#include "progression/SavedKeys.h"

namespace furrow {

namespace {

using C = CountySelection;

const ClassRegistration<C> registration("CountySelection", [](auto& c) {
    c.Field("SelectedPngs", &C::SelectedPngs);
    c.Field("SaveBtn", &C::SaveBtn);
    c.Field("UserName", &C::UserName);
    c.Field("AgeText", &C::AgeText);
    c.Field("SelectedItem", &C::SelectedItem);
    c.Operation("ItemBtn", &C::ItemBtn);
    c.Operation("AvatarBtn", &C::AvatarBtn);
    c.Operation("CountryBtn", &C::CountryBtn);
    c.Operation("UserNames", &C::UserNames);
    // Null entries pass. An item without children is reported by its index, so a bare third item
    // reads "SelectedPngs/2"; ItemBtn skips such an item's highlight.
    c.Check([](C& grid, std::vector<std::string>& problems) {
        for (size_t i = 0; i < grid.SelectedPngs.size(); ++i) {
            SceneObject* item = grid.SelectedPngs[i];
            if (item && item->ChildCount() == 0) {
                problems.push_back("SelectedPngs/" + std::to_string(i) + ": \"" + item->Path() +
                                   "\" needs a highlight as its child 0");
            }
        }
    });
});

constexpr const char* kDefaultAge = "16";

}  // namespace

CountySelection* CountySelection::Instance(Engine& engine) { return engine.Current<CountySelection>(); }

void CountySelection::OnCreated() { GetEngine().SetCurrent(this); }

void CountySelection::OnDestroyed() {
    GetEngine().ForgetCurrent(*this);
}

void CountySelection::ItemBtn(int32_t Selectedindex) {
    // The sign is tested before the cast, because -1 as a size_t would be a huge number. With 12
    // items, 0 to 11 pass and 12 is refused, leaving the earlier choice and its highlight in
    // place.
    if (Selectedindex < 0 || static_cast<size_t>(Selectedindex) >= SelectedPngs.size()) {
        GetEngine().ReportFault(Object().Path() + ": CountySelection.ItemBtn " + std::to_string(Selectedindex) +
                                " is not an item of this grid (it has " + std::to_string(SelectedPngs.size()) + ")");
        return;
    }
    SelectedItem = Selectedindex;
    // All highlights go off before the chosen one goes on; the other order would switch it off
    // again.
    for (SceneObject* item : SelectedPngs) {
        if (item && item->ChildCount() > 0) item->Child(0).SetActive(false);
    }
    SetActive(SaveBtn, true);
    SceneObject* chosen = SelectedPngs[static_cast<size_t>(Selectedindex)];
    if (chosen && chosen->ChildCount() > 0) chosen->Child(0).SetActive(true);
}

void CountySelection::AvatarBtn() {
    Write(GetEngine().Store(), keys::AvatarIndex, SelectedItem);
    if (MainMenuManager::instance(GetEngine())) MainMenuManager::instance(GetEngine())->ProfileAvatar();
}

void CountySelection::CountryBtn() {
    Write(GetEngine().Store(), keys::CountryIndex, SelectedItem);
    if (MainMenuManager::instance(GetEngine())) MainMenuManager::instance(GetEngine())->ProfileCountry();
}

void CountySelection::UserNames() {
    SaveStore& store = GetEngine().Store();
    // A guest's name is put into the field itself, so the next test holds too and the same name is
    // stored under FaceName.
    if (UserName && UserName->Text().empty()) {
        Write(store, keys::Guest, 1);
        UserName->SetText(std::string(keys::kGuestName));
    }
    if (UserName && !UserName->Text().empty()) {
        Write(store, keys::FaceName, UserName->Text());
        UserName->SetText(Read(store, keys::FaceName));
        if (MainMenuManager::instance(GetEngine())) MainMenuManager::instance(GetEngine())->ProfileUserName();
    }
    CheckAge();
}

// The age is kept as typed; nothing checks that it is a number.
void CountySelection::CheckAge() {
    SaveStore& store = GetEngine().Store();
    std::string typed = AgeText ? AgeText->Text() : std::string();
    // A missing field counts as an empty one: both store "16".
    Write(store, keys::Age, typed.empty() ? std::string(kDefaultAge) : typed);
    MainMenuManager* menu = MainMenuManager::instance(GetEngine());
    if (menu && menu->AgePlayer) menu->AgePlayer->SetText(Read(store, keys::Age));
}

}  // namespace furrow
