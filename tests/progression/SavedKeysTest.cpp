#include <gtest/gtest.h>

#include <type_traits>

#include "platform/core/SaveStore.h"
#include "progression/SavedKeys.h"

namespace furrow::testing {
namespace {

// A typed key only views its name: one made from a temporary would point
// into a string that is gone by the next statement, so that does not build.
static_assert(!std::is_convertible_v<MadeIntKey, IntKey>, "a temporary made key must not become a typed key");
static_assert(std::is_convertible_v<const MadeIntKey&, IntKey>, "a named made key converts while it lives");

TEST(TractorOwnershipKey, IsBoolDataAndThePlainDecimalIndex) {
    struct Case {
        int32_t index;
        const char* name;
    };
    for (Case c : {Case{0, "BoolData0"}, Case{3, "BoolData3"}, Case{12, "BoolData12"}, Case{105, "BoolData105"}}) {
        SaveStore store;
        Write(store, TractorOwnershipKey(c.index), 1);
        EXPECT_EQ(store.GetInt(c.name), 1) << c.name;
        EXPECT_EQ(Read(store, TractorOwnershipKey(c.index)), 1) << c.name;
        MadeIntKey made = TractorOwnershipKey(c.index);
        IntKey typed = made;
        EXPECT_EQ(typed.name, c.name);
        EXPECT_EQ(Read(store, typed), 1) << c.name;
    }
}

TEST(TractorOwnershipKey, TractorsDoNotShareAKey) {
    SaveStore store;
    Write(store, TractorOwnershipKey(12), 1);
    EXPECT_EQ(Read(store, TractorOwnershipKey(1)), 0);
    EXPECT_EQ(Read(store, TractorOwnershipKey(2)), 0);
    EXPECT_EQ(Read(store, TractorOwnershipKey(120)), 0);
    EXPECT_EQ(store.GetInt("BoolData012"), 0);
}

}  // namespace
}  // namespace furrow::testing
