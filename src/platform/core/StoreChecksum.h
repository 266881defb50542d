#pragma once

// The seal of a store file: a checksum of every row, written as the store
// closes and removed when it next opens for writing. A file found sealed was
// either left alone since the game closed it or changed outside the game; a
// run that was killed leaves no seal, and its file is taken as it is. SQLite
// checks its pages but not the values in them: this is what finds a flipped
// byte inside a value.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/SaveStore.h"

namespace furrow {

// The one row the store keeps for itself; the game's keys never start with
// a control character.
inline constexpr std::string_view kSealKey = "\x1f" "seal";

// A checksum of a store's rows in any order.
class StoreChecksum {
public:
    void Add(std::string_view key, const SaveStore::Value& value);
    // Sixteen hex digits.
    std::string Text() const;

private:
    uint64_t sum_ = 0;
};

}  // namespace furrow
