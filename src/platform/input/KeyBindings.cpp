/*
 * Holds the default keys of the game's actions and the player's changes to them;
 * Input::GetAction() looks its keys up here.
 */
#include "platform/input/KeyBindings.h"

#include "platform/input/Input.h"

namespace furrow {

namespace {

// Driving and walking share keys, so "w" holds both throttle and walk-forward.
const std::array<KeyActionInfo, kKeyActionCount> kActions{{
    {KeyAction::Throttle, "throttle", {"w", "up"}},
    {KeyAction::Reverse, "reverse", {"s", "down"}},
    {KeyAction::SteerLeft, "steer-left", {"a", "left"}},
    {KeyAction::SteerRight, "steer-right", {"d", "right"}},
    {KeyAction::Brake, "brake", {"space"}},
    {KeyAction::WalkForward, "walk-forward", {"w", "up"}},
    {KeyAction::WalkBack, "walk-back", {"s", "down"}},
    {KeyAction::WalkLeft, "walk-left", {"a", "left"}},
    {KeyAction::WalkRight, "walk-right", {"d", "right"}},
}};

}  // namespace

KeyBindings::KeyBindings() {
    // Placed by action, so the table's order does not matter.
    for (const KeyActionInfo& info : kActions) keys_[static_cast<size_t>(info.action)] = info.keys;
}

std::span<const KeyActionInfo> KeyBindings::Actions() { return kActions; }

std::string KeyBindings::Bind(KeyAction action, std::vector<std::string> keys) {
    // All names are checked before anything is stored: one bad name leaves the old keys. An empty
    // list unbinds the action.
    for (const std::string& key : keys) {
        if (!Input::IsKeyName(key)) return "unknown key name \"" + key + "\"; " + Input::kKeyNames;
    }
    keys_[static_cast<size_t>(action)] = std::move(keys);
    return "";
}

}  // namespace furrow
