/*
 * Registers the fields of a tractor's data under their member names; there is no behaviour here,
 * and the garage reads the price and sets BuyCheck.
 */
#include "progression/PlayerData.h"

#include "platform/core/Reflection.h"

namespace furrow {

namespace {

using P = PlayerData;

const ClassRegistration<P> registration("PlayerData", [](auto& c) {
    c.Field("Number", &P::Number);
    c.Field("BuyCheck", &P::BuyCheck);
    c.Field("PurchasingMoney", &P::PurchasingMoney);
    c.Field("PlayerName", &P::PlayerName);
    c.Field("PlayerAge", &P::PlayerAge);
    c.Field("PlayerGender", &P::PlayerGender);
});

}  // namespace

}  // namespace furrow
