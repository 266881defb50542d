#pragma once

// What an implement is, as one row: its object in the tractor's implement
// set, its working volume and the patch kinds it works, how it goes down
// in a field, what it switches on when field work starts, what putting it
// on takes off, how the follow camera frames it then, the line the
// autopilot drives over its field and what the player is told to do with
// it there. The rows themselves stand beside the parts they name, in
// Equipments.cpp; the implement set's lowering, the vehicle rig, the
// autopilot and the mission's objective read them, and field work reads
// the kinds they name.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/AutopilotPath.h"
#include "mechanics/PatchKinds.h"

namespace furrow {

class Equipments;
class SceneObject;

// A part of the implement set, as Equipments names it.
using ImplementPart = SceneObject* Equipments::*;

// The line a vehicle drives to work a field with this width.
using FieldPattern = std::vector<Vector3> (*)(const FieldArea& area, float workWidth, Vector3 from);

struct ChildSwitch {
    size_t child;
    bool on;
};

// How an implement goes down in a field area and comes back up: down (its
// animator's `down` state) with each effect child as listed while the
// tractor works faster than the working speed; still down but each effect
// the other way round while it crawls; `up` and the other way round out of
// the field. An empty state: it has no animator.
struct Lowering {
    std::string_view down, up;
    std::vector<ChildSwitch> effects;
};

// The follow camera's values once the implement is on; the unset ones stay.
struct Framing {
    std::optional<float> height{}, distance{}, pitch{};
};

struct Implement {
    // The implement set's field, as scenes name it; for an implement the
    // harvester carries, the harvester's child of that name.
    std::string_view name;
    ImplementPart part = nullptr;  // null: the harvester carries it
    // The kinds of patch it works. One that works any carries its working
    // volume on its own object: a trigger BoxCollider with Fields.
    std::vector<const PatchKind*> works{};
    Lowering lowering{};
    // When field work starts its volume comes on and these children switch.
    std::vector<ChildSwitch> startWork{};
    // Putting it on takes these off (itself excepted).
    std::vector<ImplementPart> takesOff{};
    Framing framing{};
    FieldPattern pattern = nullptr;  // how the autopilot goes over its field
    // What the player is told to do with it in a field.
    std::string_view work{};

    bool Works(std::string_view tag) const;
};

// What is wrong with a table of implements, each problem naming its row.
std::vector<std::string> ImplementTableProblems(std::span<const Implement> implements);

}  // namespace furrow
