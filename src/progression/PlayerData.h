#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace furrow {

// One tractor model of the garage: its price and whether it starts owned,
// and the texts its card shows: its name and two figures.
class PlayerData : public Component {
public:
    int32_t Number = 0;
    bool BuyCheck = false;  // the garage only ever sets it to true
    int32_t PurchasingMoney = 0;
    std::string PlayerName;
    std::string PlayerAge;
    std::string PlayerGender;
};

}  // namespace furrow
