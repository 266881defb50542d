// The scenario commands of the UI: clicking buttons, typing into fields,
// dragging over touch areas and reading texts; and loading a small test
// scene that is not part of the build.

#include <algorithm>
#include <filesystem>

#include "app/scenario/ScenarioRunner.h"
#include "platform/ui/Button.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"

namespace furrow {

namespace {

using Words = std::vector<std::string>;

std::string Quoted(const SceneObject& object) { return "\"" + object.Path() + "\""; }

// Why a widget on the object cannot take the player's hand now, or "".
std::string Unreachable(const SceneObject& object, const Component& widget, bool interactable, const char* what) {
    if (!object.ActiveInScene()) return std::string(what) + " " + Quoted(object) + " is inactive";
    if (!widget.IsEnabled()) return std::string(what) + " " + Quoted(object) + " is switched off";
    if (!interactable) return std::string(what) + " " + Quoted(object) + " is unavailable (not interactable)";
    return {};
}

// A scene file of the project (tests/fixtures/...), put in place at once as
// the current scene, named after its file; then one frame runs.
const ScenarioCommandRegistration loadFile("load-file", "FILE", 1, 1, [](ScenarioRunner& runner, const Words& w) {
    std::filesystem::path relative(w[0]);
    relative = relative.lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") {
        throw ScenarioFailure("expected a scene file inside the project, found \"" + w[0] + "\"");
    }
    Engine& engine = runner.GetEngine();
    const std::filesystem::path& projectDir = engine.Options().projectDir;
    SceneLoadResult result = ReadSceneFile(projectDir / relative, projectDir, engine.Assets());
    if (!result.scene) {
        std::string faults;
        for (const std::string& fault : result.faults) faults += (faults.empty() ? "" : "; ") + fault;
        throw ScenarioFailure("the scene file was not loaded: " + faults);
    }
    result.scene->name = relative.stem().string();
    engine.Scenes().Activate(std::move(result.scene));
    runner.RunFrames(1);
});

const ScenarioCommandRegistration click("click", "PATH", 1, 1, [](ScenarioRunner& runner, const Words& w) {
    SceneObject& object = runner.ObjectAt(w[0]);
    Button* button = object.GetComponent<Button>();
    if (!button) throw ScenarioFailure("expected a Button on " + Quoted(object) + ", found none");
    if (std::string why = Unreachable(object, *button, button->interactable, "button"); !why.empty()) {
        throw ScenarioFailure("cannot click: " + why);
    }
    button->Click();
});

const ScenarioCommandRegistration type("type", "PATH TEXT", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    SceneObject& object = runner.ObjectAt(w[0]);
    InputField* field = object.GetComponent<InputField>();
    if (!field) throw ScenarioFailure("expected an InputField on " + Quoted(object) + ", found none");
    if (std::string why = Unreachable(object, *field, field->interactable, "input field"); !why.empty()) {
        throw ScenarioFailure("cannot type: " + why);
    }
    field->Type(w[1]);
});

const ScenarioCommandRegistration expectText("expect-text", "PATH TEXT", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    SceneObject& object = runner.ObjectAt(w[0]);
    std::string shown;
    if (const Text* text = object.GetComponent<Text>()) {
        shown = text->text;
    } else if (const InputField* field = object.GetComponent<InputField>()) {
        shown = field->Text();
    } else {
        throw ScenarioFailure("expected a Text on " + Quoted(object) + ", found none");
    }
    if (shown != w[1]) throw ScenarioFailure("expected " + Quoted(object) + " to show \"" + w[1] + "\", found \"" + shown + "\"");
});

// A finger goes down at the area's centre, moves by DX, DY on the next
// frame and lifts on the one after, as a player's quick swipe would.
const ScenarioCommandRegistration drag("drag", "PATH DX DY", 3, 3, [](ScenarioRunner& runner, const Words& w) {
    SceneObject& object = runner.ObjectAt(w[0]);
    // Far past any screen's width, in pixels.
    constexpr double kMaxDrag = 100'000;
    float dx = static_cast<float>(ScenarioRunner::NumberIn(w[1], -kMaxDrag, kMaxDrag, "pixels"));
    float dy = static_cast<float>(ScenarioRunner::NumberIn(w[2], -kMaxDrag, kMaxDrag, "pixels"));
    Engine& engine = runner.GetEngine();
    Input& input = engine.Module<Input>();
    UiEventSystem& events = engine.Module<UiEventSystem>();
    if (!object.ActiveInScene()) throw ScenarioFailure("cannot drag: the touch area " + Quoted(object) + " is inactive");
    std::optional<ScreenRect> rect = ScreenRectOf(object, input.ScreenSize());
    if (!rect) throw ScenarioFailure("cannot drag: " + Quoted(object) + " is on no canvas");
    Vector2 centre = rect->Center();
    SceneObject* hit = events.HitTest(centre);
    bool onArea = false;
    for (SceneObject* o = hit; o && !onArea; o = o->Parent()) onArea = o == &object;
    if (!onArea) {
        throw ScenarioFailure("cannot drag: the centre of " + Quoted(object) + " is " +
                              (hit ? "covered by " + Quoted(*hit) : std::string("not over any UI graphic")));
    }
    int finger = 0;
    const std::vector<Touch>& touches = input.Touches();
    while (std::any_of(touches.begin(), touches.end(), [finger](const Touch& t) { return t.fingerId == finger; })) {
        ++finger;
    }
    input.SetTouch(finger, centre);
    runner.RunFrames(1);
    input.SetTouch(finger, centre + Vector2{dx, dy});
    runner.RunFrames(1);
    input.ReleaseTouch(finger);
    runner.RunFrames(1);
});

}  // namespace

}  // namespace furrow
