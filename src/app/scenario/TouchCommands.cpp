// The scenario commands of fingers on the screen, for what reads touches
// itself (the orbit camera): `touch ID X Y` puts finger ID down at X, Y
// screen pixels (origin bottom left) or moves it there, and `release ID`
// lifts it. Both take effect at the next frame's input step and run no
// frames, so several fingers can move in the same frame.

#include <string>

#include "app/scenario/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace furrow {

namespace {

using Words = std::vector<std::string>;

std::string DownKey(long finger) { return "touch.down." + std::to_string(finger); }

long Finger(const std::string& word) {
    long finger = ScenarioRunner::Integer(word);
    if (finger < 0 || finger > 9) throw ScenarioFailure("expected a finger ID from 0 to 9, found " + word);
    return finger;
}

float OnScreen(const std::string& word, float size, const char* axis) {
    double value = ScenarioRunner::Number(word);
    if (value < 0 || value > size) {
        throw ScenarioFailure("expected " + std::string(axis) + " within 0.." + std::to_string(static_cast<int>(size)) +
                              " (the screen), found " + word);
    }
    return static_cast<float>(value);
}

const ScenarioCommandRegistration touch("touch", "ID X Y", 3, 3, [](ScenarioRunner& runner, const Words& w) {
    long finger = Finger(w[0]);
    Input& input = runner.GetEngine().Module<Input>();
    Vector2 at{OnScreen(w[1], input.ScreenSize().x, "X"), OnScreen(w[2], input.ScreenSize().y, "Y")};
    input.SetTouch(static_cast<int>(finger), at);
    runner.State()[DownKey(finger)] = "down";
});

const ScenarioCommandRegistration release("release", "ID", 1, 1, [](ScenarioRunner& runner, const Words& w) {
    long finger = Finger(w[0]);
    if (runner.State().erase(DownKey(finger)) == 0) {
        throw ScenarioFailure("cannot release finger " + w[0] + ": it is not down (touch " + w[0] + " X Y first)");
    }
    runner.GetEngine().Module<Input>().ReleaseTouch(static_cast<int>(finger));
});

}  // namespace

}  // namespace furrow
