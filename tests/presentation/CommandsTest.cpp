/*
 * Runs scenario scripts against an engine and compares the exit status and the last printed line
 * with what a script author should see. The failure cases load the menu fixture, run a command
 * that cannot succeed and expect one exact message with its script line. The drag test builds its
 * own canvas instead and places a probe component on it, which notes pointer events and per-frame
 * touches in a single list, so their order can be checked as well as their content.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Stage.h"
#include "app/scenario/ScenarioRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/input/Input.h"
#include "platform/input/PointerHandler.h"
#include "platform/core/Reflection.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// The last line a script printed.
std::string RunScript(Engine& engine, const std::string& script, int* status = nullptr) {
    // The script is named ui.scn here, which is the name its error messages begin with.
    std::ostringstream out;
    ScenarioRunner runner(engine, out);
    int result = runner.RunText(script, "ui.scn");
    if (status) *status = result;
    std::string text = out.str();
    // The final newline goes first, so that rfind meets the one before the last line. With a
    // single line rfind gives npos, and adding 1 wraps to 0, which returns the whole text. The
    // script must have printed something, because pop_back needs a character to remove.
    text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

struct FailureCase {
    const char* name;
    const char* script;  // after the test menu is loaded
    const char* output;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class UiCommands : public ::testing::TestWithParam<FailureCase> {};

TEST_P(UiCommands, SayWhatWasExpectedAndFound) {
    EngineOptions options;
    // The fixture path in the script is relative to this directory, and FileOutsideProject counts
    // on its parent lying outside the project.
    options.projectDir = FURROW_TEST_DIR "/..";
    Engine engine(options);
    // Takes the fault texts and drops them; the cases judge the script's own output.
    engine.faultSink = [](const std::string&) {};
    int status = 0;
    std::string last =
        RunScript(engine, std::string("load-file tests/fixtures/presentation-menu.json\n") + GetParam().script, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(last, GetParam().output);
}

// The texts are compared whole, so a change of wording in a command has to be made here too.
// BannerNotInTable and BannerState differ in the slot: 5 is unknown to the slot table, while 1 is
// known but hidden.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiCommands,
    ::testing::Values(
        FailureCase{"ClickUnavailable", "click Canvas/Locked\n",
                    "ui.scn:2: cannot click: button \"Canvas/Locked\" is unavailable (not interactable)"},
        FailureCase{"ClickInactive", "activate Canvas false\nclick Canvas/Play\n",
                    "ui.scn:3: cannot click: button \"Canvas/Play\" is inactive"},
        FailureCase{"ClickNoButton", "click Canvas/Title\n", "ui.scn:2: expected a Button on \"Canvas/Title\", found none"},
        FailureCase{"TypeNoField", "type Canvas/Title x\n", "ui.scn:2: expected an InputField on \"Canvas/Title\", found none"},
        FailureCase{"TextDiffers", "expect-text Canvas/Title Playing\n",
                    "ui.scn:2: expected \"Canvas/Title\" to show \"Playing\", found \"Ready\""},
        FailureCase{"UnknownRequestKind", "expect-ads banner-show-top 1\n",
                    "ui.scn:2: expected a request kind (interstitial, loading-interstitial, rewarded, banner-show-S, "
                    "banner-hide-S, banner-hide-all), found \"banner-show-top\""},
        FailureCase{"RequestCount", "expect-ads interstitial 1\n", "ui.scn:2: expected 1 interstitial requests, found 0"},
        FailureCase{"BannerNotInTable", "expect-banner 5 shown\n", "ui.scn:2: banner slot 5 is not in the advert slot table"},
        FailureCase{"BannerState", "expect-banner 1 shown\n", "ui.scn:2: expected banner slot 1 shown, found it hidden"},
        FailureCase{"BannerWord", "expect-banner 1 visible\n", "ui.scn:2: expected shown or hidden, found \"visible\""},
        FailureCase{"Outcome", "ads maybe\n", "ui.scn:2: expected reward, fail, fail-later or none, found \"maybe\""},
        FailureCase{"FileOutsideProject", "load-file ../secrets.json\n",
                    "ui.scn:2: expected a scene file inside the project, found \"../secrets.json\""},
        FailureCase{"DragOffCanvas", "drag Adverts 10 0\n", "ui.scn:2: cannot drag: \"Adverts\" is on no canvas"}),
    CaseName());

// A touch area that records what the UI event system hands it, and what it
// reads of the touches during the frame.
class DragProbe : public Component, public PointerHandler {
public:
    // Pointer callbacks and the frame callback share this list, so it also shows which came first.
    std::vector<std::string> events;
    void OnPointerDown(const PointerEvent& e) override { events.push_back("down " + std::to_string(e.pointerId)); }
    void OnDrag(const PointerEvent& e) override {
        events.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)) + "," +
                         std::to_string(static_cast<int>(e.delta.y)));
    }
    void OnPointerUp(const PointerEvent&) override { events.push_back("up"); }

protected:
    // Reads the touches through the Input module, not from an event, which shows that a move
    // handed to OnDrag is still visible to components polling in the same frame.
    void OnFrame() override {
        for (const Touch& touch : GetEngine().Module<Input>().Touches()) {
            if (touch.phase == TouchPhase::Moved) {
                events.push_back("frame moved " + std::to_string(static_cast<int>(touch.deltaPosition.x)));
            }
        }
    }
};

// Runs during static initialization, before the first test; the callback it passes does nothing.
const ClassRegistration<DragProbe> dragProbeClass("TestDragProbe", [](auto&) {});

TEST(DragCommand, PressesMovesAndLiftsAFingerOverTheArea) {
    Stage stage;
    SceneObject& canvas = stage.Add("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& area = canvas.CreateChild("TouchArea");
    UiRect& rect = area.AddComponent<UiRect>();
    // With size zero the area is exactly its anchors: the right half of the canvas, with its
    // centre at three quarters of the width.
    rect.anchorMin = {0.5f, 0};
    rect.anchorMax = {1, 1};
    rect.size = {0, 0};
    area.AddComponent<Image>();
    DragProbe& probe = area.AddComponent<DragProbe>();
    // Created after the area, so as a later sibling it lies in front wherever the two overlap.
    SceneObject& cover = canvas.CreateChild("Cover");
    cover.AddComponent<UiRect>().size = {50, 50};
    cover.AddComponent<Image>().raycastTarget = false;
    stage.Start();

    int status = 0;
    std::string last = RunScript(stage.engine, "drag Canvas/TouchArea 12 -4\n", &status);
    EXPECT_EQ(status, 0) << last;
    // The whole numbers come from the casts in the probe. The drag event precedes the frame that
    // sees the same movement of 12, and the finger lifts only after that frame.
    EXPECT_EQ(probe.events, (std::vector<std::string>{"down 0", "drag 12,-4", "frame moved 12", "up"}));

    // Both changes matter: the cover now catches the pointer, and stretching the area over the
    // full width moves its centre to the middle of the canvas.
    cover.GetComponent<Image>()->raycastTarget = true;
    rect.anchorMin = {0, 0};  // the area's centre is now under the cover
    last = RunScript(stage.engine, "drag Canvas/TouchArea 1 1\n", &status);
    EXPECT_EQ(last, "ui.scn:1: cannot drag: the centre of \"Canvas/TouchArea\" is covered by \"Canvas/Cover\"");
}

}  // namespace
}  // namespace furrow::testing
