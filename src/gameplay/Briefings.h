#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/Routine.h"

namespace furrow {

class ActivityManager;
class AdvertCues;
class DrivingSound;
class SceneObject;

// The mission's briefing panel and the field panel, each with the middle
// banner a moment after it opens, and the music button. The waits run on
// the controller, so they end with it.
class Briefings {
public:
    Briefings(ActivityManager& face, DrivingSound& sound, AdvertCues& adverts)
        : face_(face), sound_(sound), adverts_(adverts) {}

    void InfoPanelAdd();
    void SetInfoText();
    void OkBtnInfo();
    void FieldPnl();
    void ontriggerfix();
    void OkFieldbtn();
    void PlayRandomMusic();

    // The briefing of a mission by "LevelMode" and its level key; none for
    // the pulling contest or a level past the table.
    static std::optional<std::string_view> Statement(int32_t mode, int32_t level);

private:
    Routine OpenBriefing();
    // An OK button: the tractor is let go, the panel closes, the banner goes.
    void Close(SceneObject* panel);

    ActivityManager& face_;
    DrivingSound& sound_;
    AdvertCues& adverts_;
};

}  // namespace furrow
