/*
 * Keeps the open SDL controllers in step with what is attached and merges them all into one set of
 * held controls. A device found at start, after new mappings or through an event goes through the
 * same opening step, so it is held only once. Device events have to be handled before Apply, which
 * reads the hardware afresh and overwrites the engine's HeldControls for the coming frame.
 */
#include "app/window/Controller.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/input/HeldControls.h"

namespace furrow {

namespace {

// A stick moved less than this reads as centred: worn sticks rest off centre.
constexpr float kStickDeadZone = 0.15f;

// Scales SDL's signed 16-bit reading to about -1..1: 32767 gives 1, and -32768 lands a hair below
// -1, which the later clamps cut off.
float Axis(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    return static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f;
}

float OutsideDeadZone(float value) {
    if (std::abs(value) < kStickDeadZone) return 0;
    // Stretches what is left so the value grows from 0 at the dead zone's edge instead of jumping
    // there: 0.575 gives (0.575 - 0.15) / 0.85 = 0.5.
    return std::clamp((value - std::copysign(kStickDeadZone, value)) / (1 - kStickDeadZone), -1.0f, 1.0f);
}

}  // namespace

WindowController::WindowController(Engine& engine) : engine_(engine) {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

WindowController::~WindowController() {
    for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::string WindowController::AddMappings(const std::filesystem::path& file) {
    if (!started_) return "no game controller support: " + std::string(SDL_GetError());
    if (SDL_GameControllerAddMappingsFromFile(file.c_str()) < 0) {
        return "cannot read the controller mappings of " + file.string() + ": " + SDL_GetError();
    }
    // New mappings can turn a joystick passed over so far into a controller; Open sorts out those
    // already held.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
    return "";
}

void WindowController::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // Opening one already open hands out the same controller once more.
    if (std::find(controllers_.begin(), controllers_.end(), controller) != controllers_.end()) {
        // Gives back the extra reference SDL counted, so the single close on removal or
        // destruction is enough.
        SDL_GameControllerClose(controller);
        return;
    }
    controllers_.push_back(controller);
}

void WindowController::Handle(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // `which` is a device index here but an instance id on removal, hence the lookup below.
        Open(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
        if (!gone) return;
        std::erase(controllers_, gone);
        SDL_GameControllerClose(gone);
        // Let go of what it held, or the tractor drives on by itself.
        HeldControls& held = engine_.Module<HeldControls>();
        // With another controller still attached, the next Apply overwrites these values anyway.
        if (controllers_.empty()) {
            held.script = {};
            held.joystickHeld = false;
        }
    }
}

void WindowController::Apply() {
    if (controllers_.empty()) return;
    HeldControls::Driving driving;
    float stickX = 0, stickY = 0;
    for (SDL_GameController* controller : controllers_) {
        float on = Axis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        float back = Axis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        // Full right and half left trigger give 0.5; two controllers can add up past 1 until the
        // clamp below.
        driving.throttle += on - back;
        driving.steer += OutsideDeadZone(Axis(controller, SDL_CONTROLLER_AXIS_LEFTX));
        driving.brake += SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_A) ? 1.0f : 0.0f;
        stickX += OutsideDeadZone(Axis(controller, SDL_CONTROLLER_AXIS_LEFTX));
        // SDL's sticks read positive downwards; the game's joystick up.
        stickY -= OutsideDeadZone(Axis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    }
    auto clamp = [](float v) { return std::clamp(v, -1.0f, 1.0f); };
    HeldControls& held = engine_.Module<HeldControls>();
    held.script = {clamp(driving.throttle), clamp(driving.steer), std::clamp(driving.brake, 0.0f, 1.0f)};
    held.joystickHeld = stickX != 0 || stickY != 0;
    held.joystick = {clamp(stickX), clamp(stickY)};
}

}  // namespace furrow
