#pragma once

#include "platform/core/Component.h"

namespace furrow {

// Shows the medium-rectangle advert (banner slot 1) while its panel is open.
class MrecEnables : public Component {
protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace furrow
