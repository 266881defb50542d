#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyBindings.h"

namespace furrow {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom left
    Vector2 deltaPosition;  // since the last frame
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
};

// What the player is doing this frame: keys, mouse, touches and the axes
// derived from them. The window (or a headless script) feeds the next
// frame's state; ReadInput() publishes it at the frame's input step.
//
// Key names are lowercase, as SDL names keys: "a" to "z", "0" to "9",
// "f1" to "f12", "up", "down", "left", "right", "space", "return",
// "escape", "tab", "backspace", "delete", "left shift", "right shift", "left ctrl",
// "right ctrl", "left alt", "right alt". An unknown name is reported as a
// fault (once per name) and reads as not pressed. A key pressed and
// released between two frames still reads as held for one frame.
// Mouse buttons: 0 left, 1 right, 2 middle.
class Input final {
public:
    explicit Input(Engine& engine);

    // Read by the game during a frame.
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;  // pressed this frame
    bool GetKeyUp(std::string_view key) const;
    // Whether any key is held this frame, for a reader of many keys.
    bool AnyKey() const { return !keys_.empty(); }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 MousePosition() const { return mousePosition_; }
    // "Mouse X", "Mouse Y" (movement this frame) and "Mouse ScrollWheel".
    float GetAxis(std::string_view axis) const;
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    Vector2 ScreenSize() const { return screenSize_; }
    // The device's acceleration in g (x to the right of the screen, y up
    // it, z out of it); a phone held flat reads (0, 0, -1).
    Vector3 Acceleration() const { return acceleration_; }
    static bool IsKeyName(std::string_view key);
    // Every key name, as a player or a scene author is told them.
    static constexpr const char* kKeyNames =
        "keys are named in lowercase: \"a\" to \"z\", \"0\" to \"9\", \"f1\" to \"f12\", \"up\", \"down\", "
        "\"left\", \"right\", \"space\", \"return\", \"escape\", \"tab\", \"backspace\", \"delete\", "
        "\"left shift\", \"right shift\", \"left ctrl\", \"right ctrl\", \"left alt\", \"right alt\"";

    // Whether any key bound to the action is held this frame.
    bool GetAction(KeyAction action) const;
    KeyBindings& Bindings() { return bindings_; }

    // Fed by the window or a script, for the next frame.
    void SetKey(std::string_view key, bool down);
    void SetMouseButton(int button, bool down);
    void MoveMouse(Vector2 position);
    void Scroll(float amount);
    // A finger: Began on the first frame it is down, Moved or Stationary
    // after, Ended on the frame it lifts.
    void SetTouch(int fingerId, Vector2 position);
    void ReleaseTouch(int fingerId);
    void SetScreenSize(Vector2 size) { screenSize_ = size; }
    void SetAcceleration(Vector3 acceleration) { acceleration_ = acceleration; }

    void ReadInput();

private:
    bool KnownKey(std::string_view key) const;
    void PublishTouches();

    Engine& engine_;
    KeyBindings bindings_;
    std::set<std::string, std::less<>> keys_, keysBefore_, nextKeys_, tappedKeys_;
    std::set<int> buttons_, buttonsBefore_, nextButtons_, tappedButtons_;
    Vector2 mousePosition_, nextMousePosition_, mouseDelta_;
    float scroll_ = 0, nextScroll_ = 0;
    struct Finger {
        int id;
        Vector2 position;         // as fed for the next frame
        Vector2 published;        // as the last frame showed it
        double changedAt = 0;     // real time of its last published change
        bool seen = false;        // shown in a frame already
        bool lifted = false;
        bool endShown = false;    // its Ended frame has been published
    };
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    Vector2 screenSize_{1280, 720};
    Vector3 acceleration_{0, 0, -1};
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace furrow
