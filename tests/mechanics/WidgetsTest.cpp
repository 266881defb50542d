/*
 * Plays small scenes frame by frame and checks what the widgets show: a fuel bar that fills while
 * the tractor is held, a percent label, a briefing typed letter by letter and a banner tied to a
 * panel. The percent travels from the slider's value to the image's fill amount and then to the
 * text, so frames must run between setting a value and reading the label. The scene tests build
 * their objects first, then call Start, then switch panels or set values. One test loads scene
 * text instead and compares the faults word for word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../gameplay/DrivingStage.h"
#include "../platform/TempProject.h"
#include "../presentation/Stage.h"
#include "ads/AdService.h"
#include "mechanics/FuelFilling.h"
#include "mechanics/MrecEnables.h"
#include "mechanics/PercentGet.h"
#include "mechanics/SliderFill.h"
#include "mechanics/TypeWriterEffect.h"
#include "platform/core/SceneFile.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiGraphics.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// The fuel panel, closed, with a bar from 0 to 100, in a driving scene.
class FuelStage : public DrivingStage {
public:
    // The panel starts closed so that a test decides when the fill begins. A bar at 50 of 100
    // gives the image a fill amount of 0.5, which the label shows as 50%.
    explicit FuelStage(double framesPerSecond) {
        engine.SetClock(std::make_unique<VirtualClock>(framesPerSecond));
        panel = &Add("FuelPanel", false);
        bar = &panel->CreateChild("Bar").AddComponent<Slider>();
        bar->SetMaxValue(100);
        filling = &panel->AddComponent<FuelFilling>();
        filling->loadingBar = bar;
        SceneObject& fill = bar->Object().CreateChild("Fill");
        Image& image = fill.AddComponent<Image>();
        image.SetFillAmount(0);
        fill.AddComponent<SliderFill>().slider = bar;
        SceneObject& percent = panel->CreateChild("Percent");
        label = &percent.AddComponent<Text>();
        percent.AddComponent<PercentGet>().fill = &image;
    }
    // The tractor is held by making its body kinematic, so this flag tells whether the panel has
    // let go of it.
    bool Held() { return TractorBody().IsKinematic(); }
    const std::string& Shown() const { return label->text; }

    SceneObject* panel = nullptr;
    Slider* bar = nullptr;
    FuelFilling* filling = nullptr;
    Text* label = nullptr;
};

class FuelFillingAtFrameRate : public ::testing::TestWithParam<double> {};

TEST_P(FuelFillingAtFrameRate, FillsForTenSecondsHoldingTheTractorThenClosesAndLetsItGo) {
    FuelStage stage(GetParam());
    stage.Start();
    ASSERT_FALSE(stage.Held());

    stage.panel->SetActive(true);
    stage.Seconds(5);
    EXPECT_TRUE(stage.Held());
    // Half of the ten seconds puts the bar at 50. The tolerance of 1.5 is 0.15 s of filling, or
    // three frames at 20 per second.
    EXPECT_NEAR(stage.bar->Value(), 50, 1.5);
    EXPECT_EQ(stage.Shown(), "50%");
    // This stops at 9.9 s with the panel still open; the next 0.2 s pass the ten second mark,
    // which pins the closing to a narrow window.
    stage.Seconds(4.9);
    EXPECT_TRUE(stage.panel->ActiveSelf());
    EXPECT_TRUE(stage.Held());

    stage.Seconds(0.2);
    EXPECT_FALSE(stage.panel->ActiveSelf());
    EXPECT_FALSE(stage.Held());
    EXPECT_NEAR(stage.bar->Value(), 100, 1.5);
    EXPECT_EQ(stage.Shown(), "100%");

    // Each opening is one fill of its own.
    stage.bar->SetValue(0);
    stage.panel->SetActive(true);
    stage.Seconds(10.1);
    EXPECT_FALSE(stage.panel->ActiveSelf());
    EXPECT_FALSE(stage.Held());
    EXPECT_NEAR(stage.bar->Value(), 100, 1.5);
}

// The same seconds are cut into frames of 50, about 17 and about 7 ms, so a fill that counted
// frames instead of time would fail.
INSTANTIATE_TEST_SUITE_P(Widgets, FuelFillingAtFrameRate, ::testing::Values(20.0, 60.0, 144.0));

TEST(FuelFilling, ClosedEarlyItLetsNothingRunLater) {
    FuelStage stage(60);
    stage.Start();
    stage.panel->SetActive(true);
    stage.Seconds(3);
    stage.panel->SetActive(false);
    // Letting the tractor go by hand gives a known state: if Held() is true ten seconds later,
    // something left over from the closed panel took hold of it again.
    stage.manager->Rig().PlayerKinematic(false);
    const float reached = stage.bar->Value();
    stage.Seconds(10);
    EXPECT_FALSE(stage.Held());
    // Exact equality is meant here, since after the closing nothing may write to the bar at all.
    EXPECT_EQ(stage.bar->Value(), reached);
}

TEST(PercentLabel, ShowsTheNearestWholePercentHalvesToEven) {
    Stage stage;
    SceneObject& label = stage.Add("Label");
    Text& text = label.AddComponent<Text>();
    Image& fill = stage.Add("Fill").AddComponent<Image>();
    label.AddComponent<PercentGet>().fill = &fill;
    stage.Start();
    // Eighths are exact in binary, so 12.5, 37.5 and 62.5 are true halves and go to the even
    // neighbours 12, 38 and 62. The other amounts lie off a half: 99.9 goes up to 100 and 0.4 down
    // to 0.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.125f, "12%"}, {0.375f, "38%"}, {0.625f, "62%"}, {1, "100%"}, {0, "0%"}, {0.999f, "100%"}, {0.004f, "0%"}};
    for (const auto& [amount, shown] : cases) {
        fill.SetFillAmount(amount);
        stage.Frames(1);
        EXPECT_EQ(text.text, shown) << amount;
    }
}

struct BarCase {
    float min, max, value;
    std::string shown;
};

TEST(PercentLabel, FollowsTheBarThroughItsFill) {
    // The share is (value - min) / (max - min), kept within 0 and 1: 45 on 20..70 is 25 / 50, or
    // 50%, and 25 on the reversed bar 100..0 is -75 / -100, or 75%. A value of 150 stops at 100%,
    // and a bar with no span shows 0% rather than dividing by zero.
    const std::vector<BarCase> cases = {
        {0, 100, 0, "0%"},        {0, 100, 12.5f, "12%"}, {0, 100, 37.5f, "38%"}, {0, 100, 62.5f, "62%"},
        {0, 100, 99.6f, "100%"}, {0, 100, 100, "100%"},  {0, 100, 150, "100%"},  {20, 70, 45, "50%"},
        {0, 1, 0.25f, "25%"},     {100, 0, 25, "75%"},    {5, 5, 5, "0%"},
    };
    for (const BarCase& c : cases) {
        Stage stage;
        Slider& bar = stage.Add("Bar").AddComponent<Slider>();
        bar.SetMaxValue(c.max);
        bar.SetMinValue(c.min);
        SceneObject& fill = bar.Object().CreateChild("Fill");
        Image& image = fill.AddComponent<Image>();
        fill.AddComponent<SliderFill>().slider = &bar;
        SceneObject& percent = stage.Add("Percent");
        Text& label = percent.AddComponent<Text>();
        percent.AddComponent<PercentGet>().fill = &image;
        stage.Start();
        bar.SetValue(c.value);
        // The value passes through two components, so two frames are enough whichever of them
        // updates first within a frame.
        stage.Frames(2);
        EXPECT_EQ(label.text, c.shown) << c.min << ".." << c.max << " at " << c.value;
    }
}

TEST(BarFill, ASceneMissingItsSliderOrImageNamesWhatIsMissing) {
    // The path in a fault counts from 0: Fill is object 1, after Bar, and SliderFill is component
    // 1 when an Image stands before it and component 0 when it stands alone.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"class": "Image"}, {"class": "SliderFill"})",
         "scenes/Test.json: /objects/1/components/1: slider is not set: the fill needs the Slider it draws"},
        {R"({"class": "SliderFill", "slider": "Bar"})",
         "scenes/Test.json: /objects/1/components/0: SliderFill needs an Image on its own object to fill"},
    };
    for (const auto& [components, fault] : cases) {
        TempProject project;
        const std::string text = R"({"objects": [{"name": "Bar", "components": [{"class": "Slider"}]},
            {"name": "Fill", "components": [)" + components + "]}]}";
        SceneLoadResult result = ReadSceneFile(project.Write("scenes/Test.json", text), project.Dir(), AssetCatalog{});
        EXPECT_EQ(result.scene, nullptr);
        ASSERT_EQ(result.faults.size(), 1u) << components;
        EXPECT_EQ(result.faults[0], fault);
    }
}

// A briefing text with its typing widget, switched on with the scene.
class TypingStage : public Stage {
public:
    explicit TypingStage(const std::string& statement) {
        SceneObject& object = Add("Briefing");
        label = &object.AddComponent<Text>();
        // This text must never appear in the recorded list, whose first entry is empty: the widget
        // has to clear the label during Start, before any frame runs.
        label->text = "scene default";
        typing = &object.AddComponent<TypeWriterEffect>();
        typing->LevelStatement = statement;
    }
    // Every text shown, in order, until the reveal is over; and the real
    // time it took from the first frame.
    std::vector<std::string> Reveal(double& took) {
        std::vector<std::string> shown;
        Start();
        const double from = engine.GetTime().realtime;
        // Only changes are recorded, so the many frames spent waiting between two letters add
        // nothing. The empty check comes first because back() needs an element.
        auto note = [&] {
            if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
        };
        note();
        // The reveal counts as over when the engine has no routine left, so another routine added
        // to this scene would lengthen the measured time.
        while (engine.Routines().RunningCount() > 0) {
            engine.RunFrame();
            note();
        }
        took = engine.GetTime().realtime - from;
        return shown;
    }

    Text* label = nullptr;
    TypeWriterEffect* typing = nullptr;
};

struct TypingCase {
    const char* name;
    std::string statement;
    float speed;
    std::vector<std::string> shown;
    double seconds;  // waits of 0.1 s: one more than the letters
};
void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class BriefingTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(BriefingTyping, OneLetterEachPauseInRealTime) {
    const TypingCase& c = GetParam();
    TypingStage stage(c.statement);
    // At speed 0 game time stands still and at 2 it runs double, yet the expected duration is the
    // same, which shows that the pauses follow real time.
    stage.engine.SetTimeScale(c.speed);
    double took = 0;
    // Reveal has to run before the next check, because it is what fills in the duration.
    EXPECT_EQ(stage.Reveal(took), c.shown);
    EXPECT_NEAR(took, c.seconds, 1.5 / 60);
    EXPECT_EQ(stage.typing->currentText, c.shown.back());
}

const std::vector<std::string> kFiveLetters = {"", "F", "Fa", "Far", "Farm", "Farms"};

INSTANTIATE_TEST_SUITE_P(
    Widgets, BriefingTyping,
    ::testing::Values(TypingCase{"FiveLetters", "Farms", 1, kFiveLetters, 0.6},
                      TypingCase{"FiveLettersWhileTheGameIsStopped", "Farms", 0, kFiveLetters, 0.6},
                      TypingCase{"FiveLettersAtDoubleSpeed", "Farms", 2, kFiveLetters, 0.6},
                      TypingCase{"Empty", "", 1, {""}, 0.1},
                      TypingCase{"LettersOfSeveralBytesComeWhole", "Grüß", 1, {"", "G", "Gr", "Grü", "Grüß"}, 0.5}),
    CaseName());

TEST(BriefingTyping, TypesWhatItHeldWhenItStartedAndOnlyOnce) {
    TypingStage stage("Farms");
    stage.Start();
    EXPECT_EQ(TypeWriterEffect::instance(stage.engine), stage.typing);
    // The new statement comes after the start, so the widget must go on typing the one it took
    // then.
    stage.typing->LevelStatement = "Plough the field";
    stage.Frames(60);
    EXPECT_EQ(stage.label->text, "Farms");

    // Switching the object off and on would now type the new statement if the widget began again,
    // so the old text shows that it did not.
    stage.typing->Object().SetActive(false);
    stage.typing->Object().SetActive(true);
    stage.Frames(60);
    EXPECT_EQ(stage.label->text, "Farms");
}

TEST(MediumRectangle, ShownWhileItsPanelIsOpen) {
    Stage stage;
    SceneObject& panel = stage.Add("Panel", false);
    panel.AddComponent<MrecEnables>();
    stage.Start();
    AdService& ads = stage.engine.Module<AdService>();
    // The second round shows that reopening asks again, and the running counts show exactly one
    // show and one hide request per round.
    for (int i = 1; i <= 2; ++i) {
        panel.SetActive(true);
        EXPECT_TRUE(ads.BannerShown(1));
        panel.SetActive(false);
        EXPECT_FALSE(ads.BannerShown(1));
        EXPECT_EQ(ads.Requests("banner-show-1"), i);
        EXPECT_EQ(ads.Requests("banner-hide-1"), i);
    }
    EXPECT_TRUE(stage.engine.Faults().empty());
}

}  // namespace
}  // namespace furrow::testing
