/*
 * Ties one banner slot to the component's enabled state: enabling asks the ad service to show it,
 * disabling to hide the same slot.
 */
#include "mechanics/MrecEnables.h"

#include "ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace furrow {

namespace {

constexpr int32_t kMediumRectangleSlot = 1;

const ClassRegistration<MrecEnables> registration("MrecEnables", [](auto&) {});

}  // namespace

void MrecEnables::OnEnabled() { GetEngine().Module<AdService>().ShowBanner(kMediumRectangleSlot); }

void MrecEnables::OnDisabled() { GetEngine().Module<AdService>().HideBanner(kMediumRectangleSlot); }

}  // namespace furrow
