/*
 * Plays through the profile screen, from choosing an avatar to typing a name and age and saving,
 * and checks both the saved keys and what the menu then shows. ProfileStage adds the grid and its
 * fields to the shared menu stage before Start is called. The tests then fill in fields or choose
 * an item and call the handler that reads them, following the result from the grid through the
 * store to the menu's labels and pictures.
 */
#include <gtest/gtest.h>

#include "MenuStage.h"
#include "frontend/CountySelection.h"
#include "platform/ui/InputField.h"
#include "progression/SavedKeys.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// The menu stage with a profile grid of four items (each with its
// highlight), a save button, the name and age fields and four pictures.
class ProfileStage : public MenuStage {
public:
    ProfileStage() {
        SceneObject& panel = Add("Grid");
        grid = &panel.AddComponent<CountySelection>();
        for (int i = 0; i < 4; ++i) {
            SceneObject& item = panel.CreateChild("Item" + std::to_string(i));
            // The highlight must be the item's first child, because Highlighted looks at Child(0).
            // It starts off, so one found on was lit by a choice.
            item.CreateChild("Highlight").SetActive(false);
            grid->SelectedPngs.push_back(&item);
            // Pictures are added in step with the items, so item 2 stands for Avatar2.
            menu->AllAvatar.push_back(&engine.Assets().AddPicture(Picture{"Avatar" + std::to_string(i), {}}));
        }
        // Starts hidden, so that its showing later is the work of ItemBtn.
        grid->SaveBtn = &Add("Save", false);
        grid->UserName = &Add("NameField").AddComponent<InputField>();
        grid->AgeText = &Add("AgeField").AddComponent<InputField>();
        menu->AvatarDP.push_back(&Add("AvatarOnMenu").AddComponent<Image>());
    }
    bool Highlighted(size_t item) const { return grid->SelectedPngs[item]->Child(0).ActiveSelf(); }
    std::string Label(size_t index) const { return menu->ProfileName[index]->text; }

    CountySelection* grid;
};

TEST(CountySelection, OnlyTheLastChosenItemIsHighlighted) {
    ProfileStage stage;
    stage.Start();
    // Two choices in a row, so the test also sees the highlight of item 3 go out when item 1 is
    // chosen.
    stage.grid->ItemBtn(3);
    stage.grid->ItemBtn(1);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(stage.Highlighted(i), i == 1) << i;
    EXPECT_TRUE(stage.grid->SaveBtn->ActiveSelf());
    EXPECT_EQ(stage.grid->SelectedItem, 1);

    // The next call reports a fault on purpose. This sink swallows the report, and the engine's
    // fault list still holds the message checked below.
    stage.engine.faultSink = [](const std::string&) {};
    // Valid items are 0 to 3, so 4 is the first one past the end.
    stage.grid->ItemBtn(4);
    EXPECT_EQ(stage.grid->SelectedItem, 1) << "an item the grid does not have changes nothing";
    EXPECT_TRUE(stage.Highlighted(1));
    EXPECT_NE(stage.engine.Faults().back().find("ItemBtn 4 is not an item of this grid (it has 4)"), std::string::npos);
}

TEST(CountySelection, TheChosenAvatarIsStoredAndShown) {
    ProfileStage stage;
    stage.Start();
    stage.grid->ItemBtn(2);
    stage.grid->AvatarBtn();
    EXPECT_EQ(Read(stage.engine.Store(), keys::AvatarIndex), 2);
    EXPECT_EQ(stage.menu->AvatarDP[0]->sprite, stage.menu->AllAvatar[2]);

    // There are four pictures, so index 9 has none and the picture shown before must stay.
    Write(stage.engine.Store(), keys::AvatarIndex, 9);  // from a build with more avatars
    stage.menu->ProfileAvatar();
    EXPECT_EQ(stage.menu->AvatarDP[0]->sprite, stage.menu->AllAvatar[2]);
}

TEST(CountySelection, AGuestIsPlayer1OnTheLabelsForGood) {
    ProfileStage stage;
    // With 1 stored the stage opens on the menu, so the label can be checked before a name has
    // been saved.
    Write(stage.engine.Store(), keys::ProfilePanel, 1);
    stage.Start();
    EXPECT_EQ(stage.Label(0), "") << "no name saved yet";

    // The name field is still empty here, and that is what makes the player a guest.
    stage.grid->UserNames();
    SaveStore& store = stage.engine.Store();
    EXPECT_EQ(Read(store, keys::Guest), 1);
    EXPECT_EQ(Read(store, keys::FaceName), "Player_1");
    EXPECT_EQ(stage.grid->UserName->Text(), "Player_1");
    EXPECT_EQ(stage.Label(0), "Player_1");
    EXPECT_EQ(stage.Label(1), "Player_1");

    // From here the store and the label part ways: the typed name is saved as Jo, while the guest
    // flag, still 1, keeps Player_1 on the label.
    stage.grid->UserName->SetText("Jo");
    stage.grid->UserNames();
    EXPECT_EQ(Read(store, keys::FaceName), "Jo");
    EXPECT_EQ(stage.grid->UserName->Text(), "Jo");
    EXPECT_EQ(stage.Label(0), "Player_1") << "a guest stays a guest";
    EXPECT_EQ(Read(store, keys::Guest), 1);
}

TEST(CountySelection, ANamedPlayerIsShownByName) {
    ProfileStage stage;
    stage.Start();
    // The name is typed before the first save, so the guest flag is never set and the label takes
    // the name itself.
    stage.grid->UserName->SetText("Farmer Jo");
    stage.grid->UserNames();
    EXPECT_EQ(Read(stage.engine.Store(), keys::Guest), 0);
    EXPECT_EQ(stage.Label(1), "Farmer Jo");
}

struct AgeCase {
    const char* name;
    const char* typed;
    // Age is kept as text and not parsed: "seven" is stored as it stands, and only an empty field
    // becomes "16".
    const char* stored;
};
void PrintTo(const AgeCase& c, std::ostream* out) { *out << c.name; }

class ProfileAge : public ::testing::TestWithParam<AgeCase> {};

TEST_P(ProfileAge, IsStoredAsTypedOr16) {
    ProfileStage stage;
    stage.Start();
    stage.grid->AgeText->SetText(GetParam().typed);
    stage.grid->UserNames();
    EXPECT_EQ(Read(stage.engine.Store(), keys::Age), GetParam().stored);
    EXPECT_EQ(stage.menu->AgePlayer->text, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileAge,
                         ::testing::Values(AgeCase{"Empty", "", "16"}, AgeCase{"Number", "7", "7"},
                                           AgeCase{"NotANumber", "seven", "seven"}),
                         CaseName());

TEST(MainMenuManager, SavingTheProfileShowsTheMenuAndLeavesThePanelToTheScene) {
    ProfileStage stage;
    stage.Start();
    // Nothing is stored under ProfilePanel, so start-up opens the profile panel. ASSERT stops the
    // test if it did not, since the last check would then mean nothing.
    ASSERT_TRUE(stage.menu->ProfilePanel->ActiveSelf());
    stage.menu->SaveCountryBtn();
    EXPECT_TRUE(stage.menu->MenuPanel->ActiveSelf());
    EXPECT_TRUE(stage.menu->MenuEnv->ActiveSelf());
    EXPECT_TRUE(stage.cameraAnimator->IsEnabled());
    // The handler brings up the menu but does not hide this panel, so both are active after the
    // call.
    EXPECT_TRUE(stage.menu->ProfilePanel->ActiveSelf());
}

}  // namespace
}  // namespace furrow::testing
