#include "app/window/Input.h"

#include <cctype>

#include <SDL.h>

#include "ads/AdService.h"
#include "app/window/ui/Ads.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace furrow {

namespace {

// SDL's buttons are 1 left, 2 middle, 3 right; the engine's 0 left, 1 right, 2 middle.
int EngineButton(uint8_t sdlButton) {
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
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return Input::IsKeyName(name) ? name : "";
}

void WindowInput::SetSizes(Vector2 windowSize, Vector2 drawableSize) {
    windowSize_ = windowSize;
    drawableSize_ = drawableSize;
    engine_.Module<Input>().SetScreenSize(drawableSize);
}

Vector2 WindowInput::ToScreen(float x, float y) const {
    float sx = windowSize_.x > 0 ? drawableSize_.x / windowSize_.x : 1;
    float sy = windowSize_.y > 0 ? drawableSize_.y / windowSize_.y : 1;
    return {x * sx, drawableSize_.y - y * sy};
}

bool WindowInput::Handle(const SDL_Event& event) {
    Input& input = engine_.Module<Input>();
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
            input.MoveMouse(ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            int button = EngineButton(event.button.button);
            if (button < 0) break;
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            Vector2 position = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            input.MoveMouse(position);
            AdService& ads = engine_.Module<AdService>();
            if (button == 0 && !gameHoldsLeftButton_ && AdvertsTakePointer(ads)) {
                if (!down) ClickAdverts(ads, drawableSize_, position);
                break;
            }
            if (button == 0) gameHoldsLeftButton_ = down;
            input.SetMouseButton(button, down);
            break;
        }
        case SDL_MOUSEWHEEL: input.Scroll(static_cast<float>(event.wheel.y)); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            input.SetTouch(static_cast<int>(event.tfinger.fingerId),
                           {event.tfinger.x * drawableSize_.x, (1 - event.tfinger.y) * drawableSize_.y});
            break;
        case SDL_FINGERUP: input.ReleaseTouch(static_cast<int>(event.tfinger.fingerId)); break;
        default: break;
    }
    return true;
}

}  // namespace furrow
