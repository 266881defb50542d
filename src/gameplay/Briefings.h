#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/Routine.h"

namespace furrow {

class AdvertCues;
class Component;
class MissionPanels;
class SceneObject;
class VehicleRig;

// The mission's briefing panel and the field panel, each with the middle
// banner a moment after it opens. The waits run on the controller, so they
// end with it.
class Briefings {
public:
    Briefings(Component& owner, VehicleRig& rig, AdvertCues& adverts, MissionPanels& panels)
        : owner_(owner), rig_(rig), adverts_(adverts), panels_(panels) {}

    // Set in the scene.
    SceneObject* infoPanel = nullptr;  // the briefing, typed by the TypeWriterEffect inside it
    SceneObject* fieldPanel = nullptr;

    void InfoPanelAdd();
    void SetInfoText();
    void OkBtnInfo();
    void FieldPnl();
    // The field panel with the tractor held still until its OK.
    void HoldAtFieldPanel();
    void OkFieldbtn();

    // The briefing of a mission by "LevelMode" and its level key; none for
    // the pulling contest or a level past the table.
    static std::optional<std::string_view> Statement(int32_t mode, int32_t level);

private:
    Routine OpenBriefing();
    // An OK button: the tractor is let go, the panel closes, the banner goes.
    void Close(SceneObject* panel);

    Component& owner_;
    VehicleRig& rig_;
    AdvertCues& adverts_;
    MissionPanels& panels_;
};

}  // namespace furrow
