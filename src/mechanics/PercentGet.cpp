/*
 * Finds the Text beside it once, at creation, and each frame rewrites it with the image's fill
 * amount as a rounded percentage. While either is missing the text is left as it was.
 */
#include "mechanics/PercentGet.h"

#include <cmath>
#include <string>

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiGraphics.h"

namespace furrow {

namespace {

const ClassRegistration<PercentGet> registration("PercentGet", [](auto& c) {
    c.Field("fill", &PercentGet::fill);
    c.Check([](PercentGet& percent, std::vector<std::string>& problems) {
        if (!percent.fill) problems.push_back("fill is not set: the label needs the Image whose amount it shows");
        if (!percent.Object().template GetComponent<Text>()) {
            problems.push_back("PercentGet needs a Text on its own object to write to");
        }
    });
});

}  // namespace

// The amount is not clamped here, so 1.5 would read "150%"; keeping it within 0 to 1 is up to the
// image.
std::string PercentGet::PercentOf(float fillAmount) {
    // The default rounding mode sends halves to even, in single precision.
    return std::to_string(std::lrintf(fillAmount * 100.0f)) + "%";
}

void PercentGet::OnCreated() { label_ = Object().GetComponent<Text>(); }

void PercentGet::OnFrame() {
    if (label_ && fill) label_->SetText(PercentOf(fill->FillAmount()));
}

}  // namespace furrow
