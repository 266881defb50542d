#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace furrow {

// The advert requests as operations, so scene buttons and event lists can
// make them without code of their own.
class AdControls : public Component {
public:
    void ShowBanner(int32_t slot);
    void HideBanner(int32_t slot);
    void HideAllBanners();
    void ShowInterstitial();
    void ShowLoadingInterstitial();
};

}  // namespace furrow
