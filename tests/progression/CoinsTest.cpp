/*
 * Checks that paying and spending keep the stored balance between 0 and the highest int32_t. Rows
 * of one table name AddCoins or SpendCoins by function pointer, so a single loop can write a
 * balance, apply the change and read back the result.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/SaveStore.h"
#include "progression/Coins.h"
#include "progression/SavedKeys.h"

namespace furrow::testing {
namespace {

TEST(Coins, PaymentsAndSpendsStayBetweenNothingAndTheTop) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* name;
        int32_t balance;
        void (*change)(SaveStore&, int32_t);
        int32_t amount;
        int32_t after;
    };
    // A debt counts in the sum: -5 + 1000 = 995. A sum still below zero ends at 0. Spending kMin
    // from 0 would give 2147483648, one more than kMax, so it stops at kMax.
    const Case cases[] = {
        {"PaidFromNothing", 0, AddCoins, 1000, 1000},
        {"PaidUpToTheTop", kMax - 1000, AddCoins, 1000, kMax},
        {"PaidPastTheTop", kMax - 999, AddCoins, 1000, kMax},
        {"PaidAtTheTop", kMax, AddCoins, 1000, kMax},
        {"PaidNothing", kMax, AddCoins, 0, kMax},
        {"PaidTheMostAtTheTop", kMax, AddCoins, kMax, kMax},
        {"PaidOntoADebt", -5, AddCoins, 1000, 995},
        {"PaidOntoAWrappedBalance", kMin + 500, AddCoins, 1000, 0},
        {"SpentDownToNothing", 300, SpendCoins, 300, 0},
        {"SpentPastNothing", 299, SpendCoins, 300, 0},
        {"SpentAtTheTop", kMax, SpendCoins, 300, kMax - 300},
        {"ANegativePriceAtTheTop", kMax, SpendCoins, -1, kMax},
        {"TheLowestPriceFromNothing", 0, SpendCoins, kMin, kMax},
        {"TheHighestPriceFromTheTop", kMax, SpendCoins, kMax, 0},
    };
    for (const Case& c : cases) {
        // A new store per row keeps one result out of the next.
        SaveStore store;
        Write(store, keys::Coins, c.balance);
        c.change(store, c.amount);
        EXPECT_EQ(Read(store, keys::Coins), c.after) << c.name;
    }
}

}  // namespace
}  // namespace furrow::testing
