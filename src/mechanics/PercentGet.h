#pragma once

#include <string>

#include "platform/core/Component.h"

namespace furrow {

class Image;
class Text;

// A label that shows a fill image's amount as a whole percentage ("38%").
class PercentGet : public Component {
public:
    Image* fill = nullptr;

    // 0.375 shows as "38%", 0.125 as "12%": halves go to the even neighbour.
    static std::string PercentOf(float fillAmount);

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    Text* label_ = nullptr;
};

}  // namespace furrow
