#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

namespace furrow {

// What the keyboard drives and walks with, by action: an action is held
// while any of its keys is. The player may bind other keys; the defaults
// are W A S D and the arrows, and Space to brake.
enum class KeyAction { Throttle, Reverse, SteerLeft, SteerRight, Brake, WalkForward, WalkBack, WalkLeft, WalkRight };
constexpr size_t kKeyActionCount = 9;

struct KeyActionInfo {
    KeyAction action;
    const char* name;  // as the player's settings name it: "steer-left"
    std::vector<std::string> keys;  // the default keys, by the input's key names
};

class KeyBindings {
public:
    KeyBindings();

    // Every action, in the order of KeyAction, with its default keys.
    static std::span<const KeyActionInfo> Actions();
    const std::vector<std::string>& Keys(KeyAction action) const { return keys_[static_cast<size_t>(action)]; }
    // "" when bound; else what is wrong (a key the input does not know), and
    // the action keeps its keys. No keys at all leaves the action unbound.
    std::string Bind(KeyAction action, std::vector<std::string> keys);

private:
    std::array<std::vector<std::string>, kKeyActionCount> keys_;
};

}  // namespace furrow
