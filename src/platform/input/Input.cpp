/*
 * Gathers input events as they arrive and turns them into one steady picture per frame. SetKey(),
 * SetMouseButton(), MoveMouse(), Scroll() and SetTouch() write only to the pending state;
 * ReadInput() moves it into the published state that the getters read. It must run once a frame,
 * since "down" and "up" are the difference between the last two published sets. Presses are also
 * kept in a tapped set until the next ReadInput(), so a quick tap is not lost.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace furrow {

namespace {

// Asked several times a frame for each key the controls poll: the length
// picks the few names to compare, each against a literal.
bool IsNamedKey(std::string_view key) {
    switch (key.size()) {
        case 2: return key == "up";
        case 3: return key == "tab";
        case 4: return key == "down" || key == "left";
        case 5: return key == "right" || key == "space";
        case 6: return key == "return" || key == "escape" || key == "delete";
        case 8: return key == "left alt";
        case 9: return key == "backspace" || key == "left ctrl" || key == "right alt";
        case 10: return key == "left shift" || key == "right ctrl";
        case 11: return key == "right shift";
        default: return false;
    }
}

bool IsSingleCharacterKey(std::string_view key) {
    return key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9'));
}

bool IsFunctionKey(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'f') return false;
    int number = 0;
    for (char ch : key.substr(1)) {
        if (ch < '0' || ch > '9') return false;
        number = number * 10 + (ch - '0');
    }
    // The last test turns away a leading zero: "f01" also counts up to 1 but is no key name. "f12"
    // gives 12 and passes, "f13" does not.
    return number >= 1 && number <= 12 && key[1] != '0';
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {}

bool Input::IsKeyName(std::string_view key) {
    return IsSingleCharacterKey(key) || IsFunctionKey(key) || IsNamedKey(key);
}

bool Input::KnownKey(std::string_view key) const {
    if (IsKeyName(key)) return true;
    // insert() tells whether the name is new, so polling a wrong name every frame reports it once.
    // The prefix keeps key names apart from the axis names in the same set.
    if (reported_.insert("key:" + std::string(key)).second) {
        engine_.ReportFault("unknown key name \"" + std::string(key) + "\"; " + kKeyNames);
    }
    return false;
}

bool Input::GetKey(std::string_view key) const { return KnownKey(key) && keys_.contains(key); }

bool Input::GetKeyDown(std::string_view key) const {
    return KnownKey(key) && keys_.contains(key) && !keysBefore_.contains(key);
}

bool Input::GetKeyUp(std::string_view key) const {
    return KnownKey(key) && !keys_.contains(key) && keysBefore_.contains(key);
}

bool Input::GetAction(KeyAction action) const {
    // No KnownKey() here: Bind() has already turned away unknown names. An action with no keys
    // reads as not held.
    for (const std::string& key : bindings_.Keys(action)) {
        if (keys_.contains(key)) return true;
    }
    return false;
}

bool Input::GetMouseButton(int button) const { return buttons_.contains(button); }

bool Input::GetMouseButtonDown(int button) const {
    return buttons_.contains(button) && !buttonsBefore_.contains(button);
}

bool Input::GetMouseButtonUp(int button) const {
    return !buttons_.contains(button) && buttonsBefore_.contains(button);
}

float Input::GetAxis(std::string_view axis) const {
    if (axis == "Mouse X") return mouseDelta_.x;
    if (axis == "Mouse Y") return mouseDelta_.y;
    if (axis == "Mouse ScrollWheel") return scroll_;
    if (reported_.insert("axis:" + std::string(axis)).second) {
        engine_.ReportFault("unknown input axis \"" + std::string(axis) +
                            "\"; the axes are \"Mouse X\", \"Mouse Y\" and \"Mouse ScrollWheel\"");
    }
    return 0;
}

void Input::SetKey(std::string_view key, bool down) {
    if (!KnownKey(key)) return;
    if (down) {
        nextKeys_.emplace(key);
        // A release takes the key out of nextKeys_ but not out of tappedKeys_. Pressed and
        // released between two frames, "a" thus reads as down in the next frame and as up in the
        // one after.
        tappedKeys_.emplace(key);
    } else if (auto it = nextKeys_.find(key); it != nextKeys_.end()) {
        nextKeys_.erase(it);
    }
}

void Input::SetMouseButton(int button, bool down) {
    if (down) {
        nextButtons_.insert(button);
        tappedButtons_.insert(button);
    } else {
        nextButtons_.erase(button);
    }
}

void Input::MoveMouse(Vector2 position) { nextMousePosition_ = position; }

// Adds up, as several wheel events may come between two frames; for the mouse position only the
// last one counts.
void Input::Scroll(float amount) { nextScroll_ += amount; }

void Input::SetTouch(int fingerId, Vector2 position) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == fingerId; });
    if (it == fingers_.end()) {
        fingers_.push_back(Finger{fingerId, position, position});
    } else if (it->endShown) {
        *it = Finger{fingerId, position, position};  // the same finger id down again: a new touch
    } else {
        it->position = position;
        // A finger that lifts and returns before its Ended was published goes on as the same
        // touch.
        it->lifted = false;
    }
}

void Input::ReleaseTouch(int fingerId) {
    for (Finger& finger : fingers_) {
        // Only marked here: the finger must stay in the list until PublishTouches() has shown its
        // Ended phase.
        if (finger.id == fingerId) finger.lifted = true;
    }
}

void Input::ReadInput() {
    // The old set has to be put aside before the new one replaces it, or GetKeyDown() and
    // GetKeyUp() would see no change.
    keysBefore_ = std::move(keys_);
    keys_ = nextKeys_;
    keys_.insert(tappedKeys_.begin(), tappedKeys_.end());
    tappedKeys_.clear();

    buttonsBefore_ = std::move(buttons_);
    buttons_ = nextButtons_;
    buttons_.insert(tappedButtons_.begin(), tappedButtons_.end());
    tappedButtons_.clear();

    // Taken before the position moves on, or the movement would always be zero.
    mouseDelta_ = nextMousePosition_ - mousePosition_;
    mousePosition_ = nextMousePosition_;
    scroll_ = std::exchange(nextScroll_, 0.0f);

    PublishTouches();
}

void Input::PublishTouches() {
    double now = engine_.GetTime().realtime;
    // Fingers whose end was shown last frame go first, so Ended is seen for exactly one frame. One
    // that SetTouch() has restarted has endShown cleared and stays.
    std::erase_if(fingers_, [](const Finger& f) { return f.endShown; });
    touches_.clear();
    for (Finger& finger : fingers_) {
        Touch touch;
        touch.fingerId = finger.id;
        touch.position = finger.position;
        if (!finger.seen) {
            // A tap shorter than a frame still begins before it ends.
            touch.phase = TouchPhase::Began;
            finger.changedAt = now;
        } else {
            touch.deltaPosition = finger.position - finger.published;
            bool moved = touch.deltaPosition.x != 0 || touch.deltaPosition.y != 0;
            // Ended wins over Moved, but deltaPosition still carries the last movement.
            touch.phase = finger.lifted ? TouchPhase::Ended : moved ? TouchPhase::Moved : TouchPhase::Stationary;
            if (touch.phase != TouchPhase::Stationary) {
                // Time since the last published change, not since the last frame: a touch that
                // began at 1.0, rested and moved at 1.5 gets 0.5. A Stationary touch keeps 0.
                touch.deltaTime = static_cast<float>(now - finger.changedAt);
                finger.changedAt = now;
            }
        }
        finger.seen = true;
        finger.published = finger.position;
        finger.endShown = touch.phase == TouchPhase::Ended;
        touches_.push_back(touch);
    }
}

}  // namespace furrow
