/*
 * Shows the mission briefing and the field panel, and closes both in the same way. The briefing
 * runs as a routine: it waits, opens the panel, looks up the text from the saved mode and level,
 * passes it to the typing widget and asks for the banner. Whichever panel is up, its OK button
 * goes through Close, which also ends the hold that HoldAtFieldPanel puts on the tractor.
 */
#include "gameplay/Briefings.h"

#include <array>
#include <string>

#include "ads/AdService.h"
#include "gameplay/AdvertCues.h"
#include "gameplay/MissionPanels.h"
#include "gameplay/VehicleRig.h"
#include "mechanics/TypeWriterEffect.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "progression/SavedKeys.h"

namespace furrow {

namespace {

constexpr double kBriefingDelay = 0.3;
constexpr int32_t kMiddleBanner = 1;

// Indexed directly by the saved level, counting from 0, so the order of the lines is part of their
// meaning.
constexpr std::array<std::string_view, 5> kCargoStatements = {
    "Drive your tractor and attach trolly of field straws to reach at destination by following arrows ASAP!",
    "Drive your tractor and attach trolly of carts to reach at destination by following arrows ASAP!",
    "Drive your tractor and attach trolly of grains to reach at destination by following arrows ASAP!",
    "Drive your tractor and reach at fuel pump to refuel your tractor then came back by following arrows ASAP!",
    "Drive your tractor and attach trolly of slide and play house to reach at destination by following arrows ASAP!",
};

constexpr std::array<std::string_view, 8> kCultivationStatements = {
    "Go towards the tractor and drive it by following arrows ASAP!",
    "Drive your tractor and attach plough machine to reach at fields then start ploughing by following arrows ASAP!",
    "Drive your tractor and attach planner machine to reach at fields then start leveling by following arrows ASAP!",
    "Drive your tractor and attach seeder machine to reach at fields then start seeding by following arrows ASAP!",
    "Drive your tractor and attach water machine to reach at fields then start watering by following arrows ASAP!",
    "Drive your tractor and attach fertilizer machine to reach at fields then start fertilizing by following arrows "
    "ASAP!",
    "Drive your tractor and attach spray machine to reach at fields then start spraying by following arrows ASAP!",
    "Drive your harvester and reach at fields to harvest all the wheats by following arrows ASAP!",
};

template <size_t N>
std::optional<std::string_view> Pick(const std::array<std::string_view, N>& table, int32_t level) {
    // The limit follows the table's own size: for the five cargo lines, level 4 gives the last one
    // and level 5 gives nothing. Negative levels are refused before the cast, which would turn
    // them into huge indices.
    if (level < 0 || static_cast<size_t>(level) >= N) return std::nullopt;
    return table[static_cast<size_t>(level)];
}

}  // namespace

// The returned view points into a string literal, so it stays valid for the whole run.
std::optional<std::string_view> Briefings::Statement(int32_t mode, int32_t level) {
    if (mode == 0) return Pick(kCargoStatements, level);
    if (mode == 1) return Pick(kCultivationStatements, level);
    return std::nullopt;
}

// Returns without waiting for the panel. infoPanel is read only after the delay, and this object
// must still exist then. Each call starts a routine of its own.
void Briefings::InfoPanelAdd() { owner_.StartRoutine(OpenBriefing()); }

// The panel opens before the text is written: opening it creates the typing
// widget, which types what it holds on its first frame, the next one.
Routine Briefings::OpenBriefing() {
    co_await Wait(kBriefingDelay);
    panels_.Open(infoPanel);
    SetInfoText();
    adverts_.BannerSoon();
}

void Briefings::SetInfoText() {
    SaveStore& store = owner_.GetEngine().Store();
    // The second level set briefs from its own level keys.
    const int32_t mode = Read(store, keys::LevelMode);
    // The key may be null, in which case there is no statement. With mode 1 and a saved level of
    // 2, the text is the planner machine's.
    const IntKey* key = LevelKeyOf(mode, Read(store, keys::GameMode));
    const std::optional<std::string_view> statement = key ? Statement(mode, Read(store, *key)) : std::nullopt;
    // Having no statement is not a fault: the widget simply keeps the text it already holds.
    if (!statement) return;
    TypeWriterEffect* typing = TypeWriterEffect::instance(owner_.GetEngine());
    if (!typing) {
        owner_.GetEngine().ReportFault(
            "ActivityManager.SetInfoText: no TypeWriterEffect has been created to show the briefing (it belongs "
            "inside InfoPanel)");
        return;
    }
    typing->LevelStatement = std::string(*statement);
}

void Briefings::OkBtnInfo() { Close(infoPanel); }

// Opens the panel without holding the tractor; use HoldAtFieldPanel where it must stand still.
void Briefings::FieldPnl() {
    panels_.Open(fieldPanel);
    adverts_.BannerSoon();
}

void Briefings::HoldAtFieldPanel() {
    rig_.PlayerKinematic(true);
    FieldPnl();
}

void Briefings::OkFieldbtn() { Close(fieldPanel); }

void Briefings::Close(SceneObject* panel) {
    // Done for both panels, whether or not the tractor was held, so closing the briefing also
    // lifts a hold set for the field panel.
    rig_.PlayerKinematic(false);
    SetActive(panel, false);
    owner_.GetEngine().Module<AdService>().HideBanner(kMiddleBanner);
}

}  // namespace furrow
