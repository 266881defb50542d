/*
 * Checks how a stack decides which of several open panels is in front and how the event system
 * keeps input from the rest. The fixture starts a scene with both panels closed; tests open and
 * close them through SetActive and run a frame for the stack to take notice. Results are read from
 * the stack's front panel and from HeldBack and HitTest.
 */
#include <gtest/gtest.h>

#include "Stage.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiGraphics.h"

namespace furrow::testing {
namespace {

// Two panels over the whole screen, each on a canvas of its own, taking
// turns in a stack; the briefing's canvas sorts over the other.
class PanelTurns : public ::testing::Test {
protected:
    // The panels must exist before the stack gets their addresses, and the list is complete before
    // the scene starts.
    PanelTurns() {
        briefing = &Panel("Briefings", 10);
        boarding = &Panel("Boarding", 0);
        SceneObject& stackObject = stage.Add("Stack");
        stack = &stackObject.AddComponent<PanelStack>();
        stack->panels = {briefing, boarding};
        stage.Start();
    }

    SceneObject& Panel(const std::string& canvasName, int sortOrder) {
        SceneObject& canvas = stage.Add(canvasName);
        canvas.AddComponent<Canvas>().sortOrder = sortOrder;
        SceneObject& panel = canvas.CreateChild("Panel");
        panel.AddComponent<Image>();
        // Closed from the outset, so the first frame finds nothing open and the tests choose the
        // order.
        panel.SetActive(false);
        return panel;
    }

    UiEventSystem& Events() { return stage.engine.Module<UiEventSystem>(); }

    // Owns the scene, so the plain pointers below are valid only as long as it lives.
    Stage stage;
    SceneObject* briefing = nullptr;
    SceneObject* boarding = nullptr;
    PanelStack* stack = nullptr;
};

TEST_F(PanelTurns, TheLastOpenedIsInFrontAndTheOtherWaitsBehindIt) {
    EXPECT_EQ(stack->Front(), nullptr);
    briefing->SetActive(true);
    EXPECT_EQ(stack->Front(), briefing) << "in front from the moment it opens";
    stage.Frames(2);
    boarding->SetActive(true);
    stage.Frames(1);
    EXPECT_EQ(stack->Front(), boarding);
    EXPECT_TRUE(Events().HeldBack(*briefing));
    EXPECT_FALSE(Events().HeldBack(*boarding));
    // By sort order alone, 10 against 0, the briefing would take this hit.
    EXPECT_EQ(Events().HitTest({640, 360}), boarding) << "the briefing's canvas sorts higher, but it waits";

    boarding->SetActive(false);
    stage.Frames(1);
    EXPECT_EQ(stack->Front(), briefing) << "back in front, as it was";
    EXPECT_EQ(Events().HitTest({640, 360}), briefing);
    EXPECT_TRUE(briefing->ActiveSelf()) << "waiting changes nothing of a panel";
}

TEST_F(PanelTurns, PanelsOpenedInOneFrameComeForwardInListOrder) {
    // Opened against the list order, so call order would put the briefing in front; the boarding
    // panel wins because it is listed last.
    boarding->SetActive(true);
    briefing->SetActive(true);
    stage.Frames(1);
    EXPECT_EQ(stack->Front(), boarding);
    stack->SetEnabled(false);
    EXPECT_FALSE(Events().HeldBack(*briefing)) << "a stack switched off holds nothing back";
}

}  // namespace
}  // namespace furrow::testing
