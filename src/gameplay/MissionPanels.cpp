/*
 * Swaps mission panels through one remembered pointer, which is null when none is open.
 */
#include "gameplay/MissionPanels.h"

#include "platform/core/SceneObject.h"

namespace furrow {

void MissionPanels::Open(SceneObject* panel) {
    // Reopening the same panel skips the close, so it is not switched off and on.
    if (open_ != panel) CloseOpen();
    SetActive(panel, true);
    open_ = panel;
}

void MissionPanels::CloseOpen() {
    SetActive(open_, false);
    open_ = nullptr;
}

}  // namespace furrow
