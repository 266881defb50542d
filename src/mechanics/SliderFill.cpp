/*
 * Copies the slider's share of its range into the Image beside it, once on enabling and again in
 * each late step, both through Follow.
 */
#include "mechanics/SliderFill.h"

#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiGraphics.h"

namespace furrow {

namespace {

const ClassRegistration<SliderFill> registration("SliderFill", [](auto& c) {
    c.Field("slider", &SliderFill::slider);
    c.Check([](SliderFill& fill, std::vector<std::string>& problems) {
        if (!fill.slider) problems.push_back("slider is not set: the fill needs the Slider it draws");
        if (!fill.Object().template GetComponent<Image>()) {
            problems.push_back("SliderFill needs an Image on its own object to fill");
        }
    });
});

}  // namespace

// Follow skips its work while image_ is null, so this lookup has to come before the first
// enabling.
void SliderFill::OnCreated() { image_ = Object().GetComponent<Image>(); }

// On opening, so a bar moved while the panel was closed is not shown stale.
void SliderFill::OnEnabled() { Follow(); }

void SliderFill::OnLateStep() { Follow(); }

void SliderFill::Follow() {
    // A slider running from 0 to 100 and standing at 25 fills 0.25.
    if (image_ && slider) image_->SetFillAmount(slider->NormalizedValue());
}

}  // namespace furrow
