#pragma once

// The kinds of field work, each named by the tag its patches carry until
// worked: what a worked patch (and at the end the whole field) looks like,
// whether it counts, and at what count the field is finished. Field work
// reads them; the implements name the kinds they work from here, so each
// kind's name is written once.

#include <cstdint>
#include <string_view>

namespace furrow {

// How a patch (or a whole field) looks once worked.
enum class WorkedLook {
    None,
    Ploughed,  // child 1 shown, then child 0 hidden
    Levelled,  // child 0 hidden
    Shown,     // its own mesh renderer on
    Hidden,    // its own mesh renderer off
    Cut,       // child 0 shown with its renderer on, child 1's renderer off
};

struct PatchKind {
    std::string_view tag;
    WorkedLook look;
    bool trails;  // the track lines start drawing
    bool counted;
    float sliderMax;
    int32_t completeAt;
    WorkedLook fieldLook;  // what every whole field of the level turns to at completion
    bool harvester;        // completion freezes the harvester instead of the tractor
};

// The completion counts lie a little below the slider maxima: the player
// need not touch every patch.
inline constexpr PatchKind kPlogh{"Plogh", WorkedLook::Ploughed, true, true, 1200, 1198, WorkedLook::Ploughed, false};
inline constexpr PatchKind kPlain{"Plain", WorkedLook::Levelled, true, true, 1200, 1198, WorkedLook::Levelled, false};
inline constexpr PatchKind kSeeding{"Seeding", WorkedLook::Shown, false, true, 420, 410, WorkedLook::Shown, false};
inline constexpr PatchKind kSmallGrass{"SmallGrass", WorkedLook::Hidden, false, true, 420, 410, WorkedLook::None, false};
inline constexpr PatchKind kBigGrass{"BigGrass", WorkedLook::Shown, false, false, 0, 0, WorkedLook::None, false};
inline constexpr PatchKind kGrassWheat{"GrassWheat", WorkedLook::Hidden, false, true, 220, 210, WorkedLook::None, false};
inline constexpr PatchKind kWheat{"Wheat", WorkedLook::Shown, false, false, 0, 0, WorkedLook::None, false};
inline constexpr PatchKind kRemoveWheat{"RemoveWheat", WorkedLook::Hidden, false, true, 220, 210, WorkedLook::None, true};
inline constexpr PatchKind kGrassCutter{"GrassCutter", WorkedLook::Cut, false, true, 500, 480, WorkedLook::Cut, false};

// Every kind field work knows, in the order a patch's tag is compared with them.
inline constexpr const PatchKind* kPatchKinds[] = {&kPlogh,      &kPlain, &kSeeding,      &kSmallGrass, &kBigGrass,
                                                   &kGrassWheat, &kWheat, &kRemoveWheat, &kGrassCutter};

// The kind a patch with this tag is waiting for, or null: not a patch, or worked.
inline const PatchKind* FindPatchKind(std::string_view tag) {
    for (const PatchKind* kind : kPatchKinds) {
        if (kind->tag == tag) return kind;
    }
    return nullptr;
}

}  // namespace furrow
