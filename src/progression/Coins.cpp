/*
 * Each payment or charge becomes one signed change to the saved balance, clamped and written back
 * immediately.
 */
#include "progression/Coins.h"

#include <algorithm>
#include <limits>

#include "progression/SavedKeys.h"

namespace furrow {

namespace {

void ChangeCoins(SaveStore& store, int64_t change) {
    // Summed in 64 bits: 2147483647 plus 1000 would overflow int32_t before the clamp could act.
    const int64_t balance = int64_t{Read(store, keys::Coins)} + change;
    Write(store, keys::Coins, static_cast<int32_t>(std::clamp<int64_t>(balance, 0, std::numeric_limits<int32_t>::max())));
}

}  // namespace

void AddCoins(SaveStore& store, int32_t amount) { ChangeCoins(store, amount); }

void SpendCoins(SaveStore& store, int32_t price) { ChangeCoins(store, -int64_t{price}); }

}  // namespace furrow
