#pragma once

#include <cstdint>

namespace furrow {

class SaveStore;

// Every coin the game pays or charges goes through here, so the saved
// balance stays between 0 and the largest saved integer instead of wrapping
// to the other sign. Both read the balance from the store at that moment.
void AddCoins(SaveStore& store, int32_t amount);
void SpendCoins(SaveStore& store, int32_t price);

}  // namespace furrow
