/*
 * Exercises buttons, sliders, text fields, rectangle layout and pointer input. The slider value
 * and layout tests build their objects by hand and need no engine, while the tests of clicks,
 * typing, focus and pointers run in a Stage. Pointer tests set the state of the mouse or a finger
 * and then run a frame, which carries it to the controls. The table-driven tests share one body
 * per table, and the rows hold the input with the expected result.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Stage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// One row sets three independent switches; clicked is the expected result of Click and also
// decides whether the listener runs once or not at all.
struct ClickCase {
    const char* name;
    bool objectActive;
    bool componentEnabled;
    bool interactable;
    bool clicked;
};
// GoogleTest finds this overload by argument lookup and prints the row's name in a failure instead
// of its raw bytes.
void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, ReachesOnlyAnActiveAvailableButton) {
    const ClickCase& c = GetParam();
    Stage stage;
    SceneObject& object = stage.Add("Play");
    Button& button = object.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    stage.Start();
    // The switches are set after the start, so the rows differ in the button's state at the moment
    // of the click.
    object.SetActive(c.objectActive);
    button.SetEnabled(c.componentEnabled);
    button.interactable = c.interactable;
    // The return value and the listener must agree: a refused click returns false and runs
    // nothing.
    EXPECT_EQ(button.Click(), c.clicked);
    EXPECT_EQ(clicks, c.clicked ? 1 : 0);
}

// Three rows turn off one switch apiece, which shows that any single one is enough to block the
// click.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonClick,
                         ::testing::Values(ClickCase{"Available", true, true, true, true},
                                           ClickCase{"Inactive", false, true, true, false},
                                           ClickCase{"SwitchedOff", true, false, true, false},
                                           ClickCase{"Unavailable", true, true, false, false}),
                         CaseName());

TEST(Button, RunsTheSceneListThenTheListenersInOrder) {
    Stage stage;
    SceneObject& label = stage.Add("Label");
    Text& text = label.AddComponent<Text>();
    Button& button = stage.Add("Play").AddComponent<Button>();
    const ClassInfo& textClass = ClassOf<Text>();
    // An entry in calls names the target object, the component's class, the operation looked up by
    // name and the argument to pass. It must be filled in before the click.
    button.onClick.calls.push_back({&label, &textClass, textClass.FindOperation("SetText"), std::string("clicked")});
    std::string seen;
    // The listener copies the label's text as it runs, so it sees "clicked" only if the entry in
    // calls has already been carried out.
    button.onClick.AddListener([&] { seen = text.text; });
    stage.Start();
    button.Click();
    EXPECT_EQ(text.text, "clicked");
    EXPECT_EQ(seen, "clicked");
}

// start is set before anyone listens, so events counts just the changes caused by set.
struct SliderCase {
    const char* name;
    float min, max;
    bool wholeNumbers;
    float start;
    float set;
    float expected;
    int events;
};
void PrintTo(const SliderCase& c, std::ostream* out) { *out << c.name; }

class SliderValue : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderValue, IsClampedAndReportsOnlyChanges) {
    const SliderCase& c = GetParam();
    SceneObject object("Fuel");
    Slider& slider = object.AddComponent<Slider>();
    // With the maximum set first, the minimum of 2 in the last row is applied when the top is
    // already 10.
    slider.SetMaxValue(c.max);
    slider.SetMinValue(c.min);
    slider.wholeNumbers = c.wholeNumbers;
    slider.SetValue(c.start);
    int events = 0;
    // The listener joins after the starting value is in place; otherwise that first change could
    // be counted as well.
    slider.onValueChanged.AddListener([&] { ++events; });
    slider.SetValue(c.set);
    EXPECT_EQ(slider.Value(), c.expected);
    EXPECT_EQ(events, c.events);
}

// An event depends on the value after clamping, not on the one passed in: 250 with a top of 100
// clamps to 100, where the slider already is, so nothing is reported. 3.6 becomes 4, which shows
// rounding and not truncation. A NaN compares false with every number and could slip through a
// plain clamp; here it must land on the minimum, and going from 5 to 2 is one change.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderValue,
    ::testing::Values(SliderCase{"Within", 0, 100, false, 0, 42.5f, 42.5f, 1},
                      SliderCase{"AboveMax", 0, 100, false, 0, 130, 100, 1},
                      SliderCase{"BelowMin", 0, 1, false, 0.5f, -2, 0, 1},
                      SliderCase{"ClampedToWhereItIs", 0, 100, false, 100, 250, 100, 0},
                      SliderCase{"SameValue", 0, 1, false, 0.3f, 0.3f, 0.3f, 0},
                      SliderCase{"WholeNumbers", 0, 10, true, 0, 3.6f, 4, 1},
                      SliderCase{"NotANumber", 2, 10, false, 5, std::numeric_limits<float>::quiet_NaN(), 2, 1}),
    CaseName());

TEST(Slider, ANarrowerRangePullsTheValueIn) {
    SceneObject object("Music");
    Slider& slider = object.AddComponent<Slider>();
    slider.SetMaxValue(100);
    slider.SetValue(80);
    // The 80 no longer fits a range that ends at 50, and it has to come down at once, without
    // another SetValue.
    slider.SetMaxValue(50);
    EXPECT_EQ(slider.Value(), 50);
}

TEST(InputField, TypingReplacesTheTextThenEndsTheEdit) {
    Stage stage;
    SceneObject& object = stage.Add("UserName");
    InputField& field = object.AddComponent<InputField>();
    field.characterLimit = 5;
    std::vector<std::string> events;
    // Both listeners write to one list, so the check covers their order as well. The text is
    // already cut to the limit when they run, and one call to Type gives one change, not one per
    // character.
    field.onValueChanged.AddListener([&] { events.push_back("changed " + field.Text()); });
    field.onEndEdit.AddListener([&] { events.push_back("ended " + field.Text()); });
    stage.Start();
    EXPECT_TRUE(field.Type("Grüße Welt"));  // five characters, seven bytes
    EXPECT_EQ(field.Text(), "Grüße");
    EXPECT_EQ(events, (std::vector<std::string>{"changed Grüße", "ended Grüße"}));
    // A field that is not interactable refuses the typing: Type returns false and the old text
    // stays.
    field.interactable = false;
    EXPECT_FALSE(field.Type("Other"));
    EXPECT_EQ(field.Text(), "Grüße");
}

// Typing reads the focused fields from the event system, never from the
// scene, so the list must follow every way a field takes or loses the focus.
TEST(InputField, TellsTheEventSystemWhenItTakesAndLosesTheFocus) {
    Stage stage;
    InputField& name = stage.Add("Name").AddComponent<InputField>();
    InputField& age = stage.Add("Age").AddComponent<InputField>();
    SceneObject& townObject = stage.Add("Town");
    InputField& town = townObject.AddComponent<InputField>();
    InputField& locked = stage.Add("Locked").AddComponent<InputField>();
    locked.interactable = false;
    stage.Start();
    const UiEventSystem& events = stage.engine.Module<UiEventSystem>();
    using Fields = std::vector<InputField*>;

    // Focusing age does not end the edit of name, so both stay listed. The second click on name
    // neither moves it to the end nor adds it twice, and the click on locked leaves no trace.
    name.OnPointerClick({});
    age.OnPointerClick({});
    name.OnPointerClick({});
    locked.OnPointerClick({});
    EXPECT_EQ(events.FocusedFields(), (Fields{&name, &age})) << "in the order they took it, each once";
    name.EndEdit();
    EXPECT_EQ(events.FocusedFields(), (Fields{&age}));
    // Type on a field without focus must not leave it in the list afterwards.
    EXPECT_TRUE(town.Type("Leeds"));
    EXPECT_EQ(events.FocusedFields(), (Fields{&age})) << "a typed field finishes its edit";
    // The field takes the focus and is then destroyed, so an entry left behind would point at a
    // dead object. The check comes a frame after Destroy, and town is not used again.
    town.OnPointerClick({});
    stage.engine.Destroy(townObject);
    stage.Frames(1);
    EXPECT_EQ(events.FocusedFields(), (Fields{&age})) << "a destroyed field";
    // age still has the focus when its scene is replaced by an empty one, so its entry has to go
    // without any EndEdit.
    stage.engine.Scenes().Activate(std::make_unique<Scene>());
    EXPECT_TRUE(events.FocusedFields().empty()) << "the fields of a replaced scene";
}

// Layout on a 1000 x 500 screen.
struct LayoutCase {
    // Expected rectangles are in screen pixels with y growing upwards: an anchor at y 0 is the
    // bottom edge of the parent and one at y 1 the top.
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Vector3 scale;
    ScreenRect expected;
};
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PlacesTheRectangleInItsParent) {
    const LayoutCase& c = GetParam();
    SceneObject canvasObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    SceneObject& panel = canvasObject.CreateChild("Panel");
    UiRect& panelRect = panel.AddComponent<UiRect>();
    // With the anchors in opposite corners, size is added to the parent's own: 1000 - 200 = 800
    // wide and 500 - 100 = 400 high. The panel therefore spans 100..900 by 50..450, and the
    // expected results start from that.
    panelRect.anchorMin = {0, 0};
    panelRect.anchorMax = {1, 1};
    panelRect.size = {-200, -100};  // 100 and 50 pixels in from every edge
    SceneObject& item = panel.CreateChild("Item");
    UiRect& rect = item.AddComponent<UiRect>();
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.position = c.position;
    rect.size = c.size;
    item.GetTransform().SetLocalScale(c.scale);
    std::optional<ScreenRect> placed = ScreenRectOf(item, {1000, 500});
    ASSERT_TRUE(placed);
    // The edges come from float arithmetic on anchors, pivots and scales, so they are compared
    // with a small tolerance.
    EXPECT_NEAR(placed->min.x, c.expected.min.x, 1e-3);
    EXPECT_NEAR(placed->min.y, c.expected.min.y, 1e-3);
    EXPECT_NEAR(placed->max.x, c.expected.max.x, 1e-3);
    EXPECT_NEAR(placed->max.y, c.expected.max.y, 1e-3);
}

// BottomLeftCornerPivot: the panel's corner (100, 50) plus the position (10, 20) gives (110, 70),
// and the size carries it to (210, 110). StretchedAcross: the width is the panel's 800 plus 0; the
// top is 450 - 10 = 440 and the bottom 30 lower. ScaledAboutItsPivot: the pivot stays at the
// centre (500, 250) while 100 x 40 shrinks to 50 x 20 up and to the right of it. ScaledToNothing
// still yields a rectangle, of no size.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        LayoutCase{"CentredPoint", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 40}, {1, 1, 1}, {{450, 230}, {550, 270}}},
        LayoutCase{"BottomLeftCornerPivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 40}, {1, 1, 1}, {{110, 70}, {210, 110}}},
        LayoutCase{"StretchedAcross", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 30}, {1, 1, 1}, {{100, 410}, {900, 440}}},
        LayoutCase{"ScaledAboutItsPivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {}, {100, 40}, {0.5f, 0.5f, 1}, {{500, 250}, {550, 270}}},
        LayoutCase{"ScaledToNothing", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 40}, {0, 0, 1}, {{500, 250}, {500, 250}}}),
    CaseName());

TEST(Layout, AScaledParentScalesItsChildren) {
    SceneObject canvasObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    SceneObject& panel = canvasObject.CreateChild("Panel");
    panel.AddComponent<UiRect>().size = {400, 200};
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    SceneObject& button = panel.CreateChild("Button");
    UiRect& rect = button.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = {1, 1};
    rect.pivot = {1, 1};
    // The scaled panel ends at (600, 300). The button's 100 x 50 shrinks to 50 x 25 and hangs from
    // that corner by its pivot, so it starts at (550, 275).
    rect.size = {100, 50};
    std::optional<ScreenRect> placed = ScreenRectOf(button, {1000, 500});
    ASSERT_TRUE(placed);
    // The panel shows as 200 x 100 about the centre (500, 250); the button
    // sits in its top right corner at half size.
    EXPECT_EQ(placed->min, (Vector2{550, 275}));
    EXPECT_EQ(placed->max, (Vector2{600, 300}));
}

TEST(Layout, AReferenceResolutionScalesTheCanvas) {
    SceneObject canvasObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.referenceResolution = {800, 480};
    // The scale is 960 / 480 = 2, so the bar's 48 units become 96 pixels. Matching the width would
    // give 1920 / 800 = 2.4 and a bar of 115.2 pixels.
    canvas.matchWidthOrHeight = 1;  // match the height
    SceneObject& bar = canvasObject.CreateChild("Bar");
    UiRect& rect = bar.AddComponent<UiRect>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.pivot = {0.5f, 0};
    rect.size = {0, 48};
    std::optional<ScreenRect> placed = ScreenRectOf(bar, {1920, 960});
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->min, (Vector2{0, 0}));
    EXPECT_EQ(placed->max, (Vector2{1920, 96}));
    // An object with no canvas above it has no place on the screen, so the result is empty.
    EXPECT_FALSE(ScreenRectOf(SceneObject("Loose"), {1920, 960}));
}

// A touch area over a button over a backdrop, to hit-test and to press.
class PointerOverUi : public ::testing::Test {
protected:
    // The order of creation matters: Backdrop becomes child 0 of the canvas and Play child 1, and
    // the hit test looks them up by these indices.
    PointerOverUi() {
        SceneObject& canvasObject = stage.Add("Canvas");
        canvasObject.AddComponent<Canvas>();
        SceneObject& backdrop = canvasObject.CreateChild("Backdrop");
        Image& image = backdrop.AddComponent<Image>();
        image.raycastTarget = false;  // decoration only
        SceneObject& play = canvasObject.CreateChild("Play");
        UiRect& rect = play.AddComponent<UiRect>();
        rect.size = {200, 100};  // 540..740 x 310..410 on the 1280 x 720 screen
        play.AddComponent<Image>();
        button = &play.AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        SceneObject& label = play.CreateChild("Label");
        label.AddComponent<Text>();
        stage.Start();
    }

    Input& TheInput() { return stage.engine.Module<Input>(); }
    UiEventSystem& Events() { return stage.engine.Module<UiEventSystem>(); }

    Stage stage;
    // Points into the scene held by stage, so it is good only while that scene is in place.
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(PointerOverUi, OnlyRaycastTargetsCount) {
    // HitTest returns the topmost target itself, here the label, and not the button it belongs to.
    EXPECT_EQ(Events().HitTest({640, 360}), &stage.engine.Scenes().Current()->roots[0]->Child(1).Child(0))
        << "the label is drawn over its button";
    // This point is 5 pixels inside the button's lower left corner, while (100, 100) is well
    // outside it.
    EXPECT_TRUE(Events().IsPointerOverUi({545, 315}));
    EXPECT_FALSE(Events().IsPointerOverUi({100, 100})) << "only the backdrop is there";
}

TEST_F(PointerOverUi, ForTheMouseAndForEachFinger) {
    // Three pointers at once: the mouse and finger 1 are inside the button and finger 0 is far
    // from it, so an answer taken from the wrong pointer would show.
    TheInput().MoveMouse({600, 350});
    TheInput().SetTouch(0, {10, 10});
    TheInput().SetTouch(1, {700, 400});
    stage.Frames(1);
    EXPECT_TRUE(Events().IsMouseOverUi());
    EXPECT_FALSE(Events().IsTouchOverUi(0));
    EXPECT_TRUE(Events().IsTouchOverUi(1));
    EXPECT_FALSE(Events().IsTouchOverUi(2)) << "no such finger";
}

TEST_F(PointerOverUi, AReleaseOverThePressedButtonClicksIt) {
    // Press and release get a frame apiece, so that both states are seen.
    TheInput().SetTouch(0, {600, 350});
    stage.Frames(1);
    EXPECT_EQ(clicks, 0) << "a press alone is no click";
    TheInput().ReleaseTouch(0);
    stage.Frames(1);
    EXPECT_EQ(clicks, 1);

    TheInput().SetTouch(0, {600, 350});
    stage.Frames(1);
    // The press began on the button, but the release must be over it too, so the count stays at 1.
    TheInput().SetTouch(0, {100, 100});  // dragged off the button
    stage.Frames(1);
    TheInput().ReleaseTouch(0);
    stage.Frames(1);
    EXPECT_EQ(clicks, 1);

    // The same press and release, now by mouse, at the point that gave a click before; only the
    // button's availability has changed.
    button->interactable = false;
    TheInput().MoveMouse({600, 350});
    TheInput().SetMouseButton(0, true);
    stage.Frames(1);
    TheInput().SetMouseButton(0, false);
    stage.Frames(1);
    EXPECT_EQ(clicks, 1) << "an unavailable button takes no click";
}

TEST_F(PointerOverUi, ASliderFollowsTheFingerAlongItsWidth) {
    SceneObject& canvas = *stage.engine.Scenes().Current()->roots[0];
    SceneObject& volume = canvas.CreateChild("Volume");
    UiRect& rect = volume.AddComponent<UiRect>();
    // Anchors and pivot at zero put the slider in the lower left corner, where it spans 0..400 by
    // 0..40.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.size = {400, 40};
    volume.AddComponent<Image>();
    Slider& slider = volume.AddComponent<Slider>();
    slider.SetMaxValue(100);
    // The finger is at 300 of 400 pixels, three quarters of the way, so the value is 75 of 100.
    TheInput().SetTouch(0, {300, 20});
    stage.Frames(1);
    EXPECT_FLOAT_EQ(slider.Value(), 75);
    // The finger is now outside the rectangle, yet the slider it pressed goes on following it and
    // stops at its maximum.
    TheInput().SetTouch(0, {900, 20});  // dragged past the end
    stage.Frames(1);
    EXPECT_FLOAT_EQ(slider.Value(), 100);
}

}  // namespace
}  // namespace furrow::testing
