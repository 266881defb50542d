#pragma once

#include "platform/core/Component.h"

namespace furrow {

class Image;
class Slider;

// Draws a slider as a fill image: the image on this object is filled to the
// slider's share of its range, so a label that follows the image can show
// how far the bar has come.
class SliderFill : public Component {
public:
    Slider* slider = nullptr;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    // After the frame's steps, so the image holds what the bar reached.
    void OnLateStep() override;

private:
    void Follow();

    Image* image_ = nullptr;
};

}  // namespace furrow
