/*
 * Opens the briefing panel, the field panel and the music button's choices on a small driving
 * stage, lets set amounts of time pass and checks what shows, what is typed, what plays and
 * whether the tractor is held. Tests that depend on the mission write the saved keys first, then
 * start the stage and call the manager's parts as a button or trigger would. Timings are checked
 * from both sides, just before and just after the moment something should happen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrivingStage.h"
#include "ads/AdService.h"
#include "frontend/SoundManager.h"
#include "mechanics/TypeWriterEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UiGraphics.h"
#include "progression/SavedKeys.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

const std::string kDefault = "Reach the end of the road";
const std::string kFuelPump =
    "Drive your tractor and reach at fuel pump to refuel your tractor then came back by following arrows ASAP!";
const std::string kHarvester = "Drive your harvester and reach at fields to harvest all the wheats by following arrows ASAP!";

// The driving scene with its briefing panel (the typing widget inside it,
// holding the scene's default statement), its field panel and the sound
// service with two tracks.
class BriefingStage : public DrivingStage {
public:
    BriefingStage() {
        SceneObject& panels = Add("Briefings");
        infoPanel = &panels.CreateChild("InfoPanel");
        // Both panels start hidden, so a panel found active later was opened by the code under
        // test.
        infoPanel->SetActive(false);
        SceneObject& statement = infoPanel->CreateChild("Statement");
        text = &statement.AddComponent<Text>();
        typing = &statement.AddComponent<TypeWriterEffect>();
        typing->LevelStatement = kDefault;
        fieldPanel = &panels.CreateChild("FieldPanel");
        fieldPanel->SetActive(false);
        manager->Briefing().infoPanel = infoPanel;
        manager->Briefing().fieldPanel = fieldPanel;

        SceneObject& sound = Add("SoundManager");
        auto& service = sound.AddComponent<SoundManager>();
        service.SFXSource = &sound.CreateChild("SFX").AddComponent<AudioSource>();
        service.MusicSource = &sound.CreateChild("Music").AddComponent<AudioSource>();
        music = service.MusicSource;
        for (const char* name : {"Track A", "Track B"}) {
            // The clips hold a hundred zero samples: the tests look at which clip is set and
            // whether the source plays, not at the sound.
            manager->Sound().music.push_back(
                &engine.Assets().AddClip(AudioClip{name, 22050, std::vector<int16_t>(100)}));
        }
    }
    // The mode decides which of the two level numbers counts. With levels 3 and cultivation 7,
    // mode 0 gives the fuel pump statement of cargo level 3 and mode 1 the harvester statement of
    // cultivation level 7; mode 2 uses neither.
    void Keys(int32_t mode, int32_t levels, int32_t cultivation) {
        Write(engine.Store(), keys::LevelMode, mode);
        Write(engine.Store(), keys::Levels, levels);
        Write(engine.Store(), keys::LevelsCultivation, cultivation);
    }
    AdService& Ads() { return engine.Module<AdService>(); }
    // The physics does not move a kinematic body, so this is how a tractor held in place is told
    // from a free one.
    bool Held() { return TractorBody().IsKinematic(); }

    SceneObject* infoPanel = nullptr;
    SceneObject* fieldPanel = nullptr;
    Text* text = nullptr;
    TypeWriterEffect* typing = nullptr;
    AudioSource* music = nullptr;
};

struct StatementCase {
    const char* name;
    int32_t mode, levels, cultivation;
    std::string statement;
};
// GoogleTest finds this by its name and uses it to print a failing case by name instead of as raw
// bytes.
void PrintTo(const StatementCase& c, std::ostream* out) { *out << c.name; }

class BriefingText : public ::testing::TestWithParam<StatementCase> {};

TEST_P(BriefingText, OpensAfterAMomentAndTypesTheMissionsStatement) {
    const StatementCase& c = GetParam();
    BriefingStage stage;
    stage.Keys(c.mode, c.levels, c.cultivation);
    stage.Start();
    stage.manager->Briefing().InfoPanelAdd();
    // The panel has to open between 0.28 and 0.32 seconds after the call, so opening at once fails
    // as well as opening late.
    stage.Seconds(0.28);
    EXPECT_FALSE(stage.infoPanel->ActiveSelf());
    stage.Seconds(0.04);
    EXPECT_TRUE(stage.infoPanel->ActiveSelf());
    EXPECT_EQ(stage.typing->LevelStatement, c.statement);
    // Typing takes a tenth of a second a character, with 0.2 seconds to spare. The default
    // statement has 25 characters and gets 2.7 seconds.
    stage.Seconds(0.1 * static_cast<double>(c.statement.size()) + 0.2);
    EXPECT_EQ(stage.text->text, c.statement);
}

INSTANTIATE_TEST_SUITE_P(
    Briefings, BriefingText,
    ::testing::Values(
        StatementCase{"CargoFuelPump", 0, 3, 7, kFuelPump},
        StatementCase{"CargoFirst", 0, 0, 1,
                      "Drive your tractor and attach trolly of field straws to reach at destination by following "
                      "arrows ASAP!"},
        StatementCase{"CargoPastTheTableKeepsTheScenesText", 0, 5, 1, kDefault},
        StatementCase{"CargoBelowTheTableKeepsTheScenesText", 0, -1, 1, kDefault},
        StatementCase{"CultivationHarvester", 1, 3, 7, kHarvester},
        StatementCase{"CultivationFirst", 1, 3, 0, "Go towards the tractor and drive it by following arrows ASAP!"},
        StatementCase{"CultivationPastTheTable", 1, 0, 8, kDefault},
        StatementCase{"PullingContestHasNoBriefing", 2, 3, 7, kDefault}),
    CaseName());

TEST(Briefing, TheMiddleBannerFollowsThePanelAndOkClosesBoth) {
    BriefingStage stage;
    stage.Keys(0, 3, 0);
    stage.Start();
    // The tractor is held by hand here, so that finding it free at the end shows the OK button let
    // it go.
    stage.manager->Rig().PlayerKinematic(true);
    stage.manager->Briefing().InfoPanelAdd();
    // The banner comes about 0.8 seconds after the panel: the panel opens at 0.3, nothing shows at
    // 1.05, and the banner is up by 1.15.
    stage.Seconds(1.05);
    EXPECT_FALSE(stage.Ads().BannerShown(1));
    stage.Seconds(0.1);
    EXPECT_TRUE(stage.Ads().BannerShown(1));

    stage.manager->Briefing().OkBtnInfo();
    EXPECT_FALSE(stage.infoPanel->ActiveSelf());
    EXPECT_FALSE(stage.Ads().BannerShown(1));
    EXPECT_FALSE(stage.Held());
}

TEST(Briefing, ASecondCallWritesTheStatementAgainButTypesNothingNew) {
    BriefingStage stage;
    stage.Keys(0, 3, 0);
    stage.Start();
    stage.manager->Briefing().InfoPanelAdd();
    // The fuel pump statement has 105 characters, so it is typed out after about 10.8 seconds, the
    // panel's delay included.
    stage.Seconds(12);
    ASSERT_EQ(stage.text->text, kFuelPump);

    stage.Keys(1, 3, 7);
    stage.manager->Briefing().InfoPanelAdd();
    stage.Seconds(12);
    // The panel was not closed in between. The widget receives the new mission's statement, but
    // the text on screen stays the one already typed.
    EXPECT_EQ(stage.typing->LevelStatement, kHarvester);
    EXPECT_EQ(stage.text->text, kFuelPump);
    EXPECT_TRUE(stage.engine.Faults().empty());
}

TEST(Briefing, WithoutATypingWidgetTheSceneIsToldOnce) {
    BriefingStage stage;
    stage.Keys(0, 3, 0);
    // The widget goes before the stage starts, so the briefing has none to find from its first
    // moment.
    stage.engine.Destroy(stage.typing->Object());
    stage.Start();
    stage.manager->Briefing().SetInfoText();
    ASSERT_EQ(stage.engine.Faults().size(), 1u);
    EXPECT_NE(stage.engine.Faults()[0].find("TypeWriterEffect"), std::string::npos);

    // The pulling contest has no statement to write, and this second call must leave the number of
    // faults at one.
    stage.Keys(2, 0, 0);
    stage.manager->Briefing().SetInfoText();
    EXPECT_EQ(stage.engine.Faults().size(), 1u);
}

TEST(FieldPanel, HeldStillWhileItShowsWithTheBannerAMomentLaterFreeAfterOk) {
    struct Case {
        const char* name;
        void (Briefings::*open)();
        bool held;
    };
    // Both ways of opening show the same panel and banner, but HoldAtFieldPanel also holds the
    // tractor. The case carries a member pointer so that one body can check both.
    for (const Case& c : {Case{"ontriggerfix", &Briefings::HoldAtFieldPanel, true},
                          Case{"FieldPnl", &Briefings::FieldPnl, false}}) {
        BriefingStage stage;
        stage.Start();
        (stage.manager->Briefing().*c.open)();
        EXPECT_TRUE(stage.fieldPanel->ActiveSelf()) << c.name;
        EXPECT_EQ(stage.Held(), c.held) << c.name;
        stage.Seconds(0.75);
        EXPECT_FALSE(stage.Ads().BannerShown(1)) << c.name;
        stage.Seconds(0.1);
        EXPECT_TRUE(stage.Ads().BannerShown(1)) << c.name;
        // Checked again with the banner up, since the banner's arrival must neither hold nor free
        // the tractor.
        EXPECT_EQ(stage.Held(), c.held) << c.name;

        stage.manager->Briefing().OkFieldbtn();
        EXPECT_FALSE(stage.fieldPanel->ActiveSelf()) << c.name;
        EXPECT_FALSE(stage.Ads().BannerShown(1)) << c.name;
        EXPECT_FALSE(stage.Held()) << c.name;
    }
}

TEST(MusicButton, OneTrackRestartsAndAnAdvertIsAskedForWithoutWaiting) {
    BriefingStage stage;
    // With a single track the random pick has to be index 0, so the result can be named exactly.
    stage.manager->Sound().music.resize(1);
    stage.manager->Sound().music[0] = stage.engine.Assets().FindClip("Track A");
    // The advert never answers, so a clip found playing straight after the press did not wait for
    // it.
    stage.Ads().SetOutcome(RewardedOutcome::NoAnswer);
    stage.Start();
    // The source is emptied and stopped after the start, so whatever plays below was set by the
    // button.
    stage.music->SetClip(nullptr);
    stage.music->Stop();
    const float volume = stage.music->Volume();

    stage.manager->Sound().PlayRandomMusic();
    EXPECT_EQ(stage.manager->Sound().randomClip, 0);
    EXPECT_EQ(stage.music->Clip(), stage.manager->Sound().music[0]);
    EXPECT_TRUE(stage.music->IsPlaying());
    EXPECT_EQ(stage.music->Volume(), volume);
    EXPECT_EQ(stage.Ads().Requests("rewarded"), 1);
}

TEST(MusicButton, PicksEveryTrackAndAFailedAdvertShowsItsPanel) {
    BriefingStage stage;
    stage.Ads().SetOutcome(RewardedOutcome::FailAtOnce);
    stage.Start();
    std::vector<bool> picked(stage.manager->Sound().music.size());
    // If both tracks are equally likely, forty draws miss one of them about twice in 2 to the
    // power of 40 runs.
    for (int i = 0; i < 40; ++i) {
        stage.manager->Sound().PlayRandomMusic();
        picked[static_cast<size_t>(stage.manager->Sound().randomClip)] = true;
        const DrivingSound& sound = stage.manager->Sound();
        EXPECT_EQ(stage.music->Clip(), sound.music[static_cast<size_t>(sound.randomClip)]);
    }
    // The failed advert's panel is looked for after one more frame, not straight after the press.
    stage.Frames(1);
    EXPECT_EQ(picked, std::vector<bool>(2, true));
    EXPECT_TRUE(stage.rewardfail->ActiveSelf());
}

TEST(MusicButton, WithoutTracksOnlyTheClickAndTheAdvert) {
    BriefingStage stage;
    stage.manager->Sound().music.clear();
    stage.Start();
    // An empty list leaves nothing to pick, so the source must keep the clip it had while the
    // advert is still requested.
    const AudioClip* before = stage.music->Clip();
    stage.manager->Sound().PlayRandomMusic();
    EXPECT_EQ(stage.music->Clip(), before);
    EXPECT_EQ(stage.Ads().Requests("rewarded"), 1);
}

}  // namespace
}  // namespace furrow::testing
