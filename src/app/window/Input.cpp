/*
 * Routes SDL events to the typing handler, the adverts or the engine's input. The left mouse
 * button and the fingers share one path: a press records its holder in a map, and later moves and
 * the release follow that record rather than what lies under the pointer by then. Sizes must be
 * set before events are handled, since positions are scaled with them. AfterFrame has to follow
 * the engine's frame, because an advert that came up in it changes who holds the open presses.
 */
#include "app/window/Input.h"

#include <cctype>
#include <optional>

#include <SDL.h>

#include "ads/AdService.h"
#include "app/window/ui/Ads.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiEventSystem.h"

namespace furrow {

namespace {

// SDL's buttons are 1 left, 2 middle, 3 right; the engine's 0 left, 1 right, 2 middle.
int EngineButton(uint8_t sdlButton) {
    // Other buttons, such as side buttons, give -1, which Handle drops.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

std::string WindowInput::KeyName(const char* sdlName) {
    std::string name = sdlName ? sdlName : "";
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes of a non-ASCII key name can be.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return Input::IsKeyName(name) ? name : "";
}

void WindowInput::SetSizes(Vector2 windowSize, Vector2 drawableSize) {
    windowSize_ = windowSize;
    drawableSize_ = drawableSize;
    engine_.Module<Input>().SetScreenSize(drawableSize);
}

// Scales mouse units to pixels and flips y. With a window of 800x600 and a drawable of 1600x1200,
// (100, 50) becomes (200, 1200 - 100) = (200, 1100). A window size of 0 scales by 1 instead of
// dividing by zero.
Vector2 WindowInput::ToScreen(float x, float y) const {
    float sx = windowSize_.x > 0 ? drawableSize_.x / windowSize_.x : 1;
    float sy = windowSize_.y > 0 ? drawableSize_.y / windowSize_.y : 1;
    return {x * sx, drawableSize_.y - y * sy};
}

bool WindowInput::CoveredByAdverts() { return AdvertsCoverGame(engine_.Module<AdService>()); }

bool WindowInput::Handle(const SDL_Event& event) {
    Input& input = engine_.Module<Input>();
    // Behind a full-screen advert nothing is pressed or typed; what is let
    // go still lets go.
    bool covered = CoveredByAdverts();
    // Key releases are left out of this test, so a key held when the advert came up does not stay
    // down in the engine.
    if (covered && (event.type == SDL_TEXTINPUT || event.type == SDL_TEXTEDITING || event.type == SDL_KEYDOWN)) {
        return true;
    }
    // Typing comes before the key handling below, so an event it takes never reaches the game as a
    // key.
    if (typing_.Handle(event)) return true;
    switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;
            std::string name = KeyName(SDL_GetKeyName(event.key.keysym.sym));
            if (!name.empty()) input.SetKey(name, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
            Move(kMouse, ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports a touch as a mouse press; taking both would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            int button = EngineButton(event.button.button);
            if (button < 0) break;
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            Vector2 position = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (button == 0) {
                // Only the left button has a holder in the map; the others go straight to the
                // input, and their releases pass even while covered.
                down ? Press(kMouse, position) : Release(kMouse, position);
            } else if (!down || !covered) {
                input.SetMouseButton(button, down);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            if (!covered) input.Scroll(static_cast<float>(event.wheel.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window from its top left: (0.25, 0.25) on
            // 1600x1200 pixels becomes (400, 900).
            Vector2 position{event.tfinger.x * drawableSize_.x, (1 - event.tfinger.y) * drawableSize_.y};
            int64_t finger = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN) Press(finger, position);
            if (event.type == SDL_FINGERMOTION) Move(finger, position);
            if (event.type == SDL_FINGERUP) Release(finger, position);
            break;
        }
        default: break;
    }
    // True means keep running, also for events nothing here made use of.
    return true;
}

void WindowInput::Press(int64_t pointer, Vector2 position) {
    pointer_ = position;
    // The adverts are asked first. What they return is kept with the pointer, as ReleaseAdverts
    // needs both the press and the place of the release.
    if (std::optional<AdPress> press = PressAdverts(engine_.Module<AdService>(), drawableSize_, position)) {
        held_[pointer] = {Holder::Adverts, *press};
        return;
    }
    held_[pointer] = {Holder::Game, {}};
    GamePress(pointer, position);
}

void WindowInput::Move(int64_t pointer, Vector2 position) {
    pointer_ = position;
    auto it = held_.find(pointer);
    // A pointer up moves for the game unless the adverts cover it.
    bool game = it == held_.end() ? !CoveredByAdverts() : it->second.holder == Holder::Game;
    if (game) GameMove(pointer, position);
}

void WindowInput::Release(int64_t pointer, Vector2 position) {
    pointer_ = position;
    auto it = held_.find(pointer);
    // A release without a recorded press is dropped, so neither the game nor the adverts see it.
    if (it == held_.end()) return;
    // Copied, because erasing the entry invalidates the iterator.
    Held held = it->second;
    held_.erase(it);
    switch (held.holder) {
        case Holder::Adverts: ReleaseAdverts(engine_.Module<AdService>(), drawableSize_, held.press, position); break;
        case Holder::Game:
            // Moves first, so the game sees the release at its final position. A press taken away
            // by an advert skips this and only lets go.
            GameMove(pointer, position);
            GameRelease(pointer);
            break;
        case Holder::Nobody: GameRelease(pointer); break;
    }
}

void WindowInput::GamePress(int64_t pointer, Vector2 position) {
    Input& input = engine_.Module<Input>();
    if (pointer == kMouse) {
        input.MoveMouse(position);
        input.SetMouseButton(0, true);
    } else {
        input.SetTouch(static_cast<int>(pointer), position);
    }
}

void WindowInput::GameMove(int64_t pointer, Vector2 position) {
    Input& input = engine_.Module<Input>();
    if (pointer == kMouse) {
        input.MoveMouse(position);
    } else {
        input.SetTouch(static_cast<int>(pointer), position);
    }
}

void WindowInput::GameRelease(int64_t pointer) {
    Input& input = engine_.Module<Input>();
    if (pointer == kMouse) {
        input.SetMouseButton(0, false);
    } else {
        input.ReleaseTouch(static_cast<int>(pointer));
    }
}

void WindowInput::AfterFrame() {
    // Runs after every frame passed here, adverts or not, hence before the early return.
    typing_.KeepOneFocus();
    if (!CoveredByAdverts()) return;
    // An advert came up over a press the game held: the game lets go of it
    // without a click, and hears no more of it.
    bool taken = false;
    for (auto& [pointer, held] : held_) {
        if (held.holder != Holder::Game) continue;
        held.holder = Holder::Nobody;
        taken = true;
    }
    // Entries already turned to Nobody are skipped above, so presses are cancelled once and not on
    // each frame the advert stays up.
    if (taken) engine_.Module<UiEventSystem>().CancelPresses();
}

}  // namespace furrow
