#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace furrow {

// How much room a line takes across at a size, as the font sets it.
using LineWidth = std::function<float(std::string_view line, float size)>;

// A UI text set to stay inside its rectangle: its lines, and the size they
// are set at (a line is that tall).
struct FittedText {
    std::vector<std::string> lines;
    float size = 0;
};

// Breaks the text into lines between words wherever a line would run past
// the box's width (and at each line break it holds), and sets it smaller,
// no smaller than `smallest`, until the lines fit the box's height too and
// no word is wider than the box. At `smallest` the text is broken the same
// way whether it fits or not: a box too small for it is a fault of the
// layout, not of the text.
FittedText FitText(std::string_view text, Vector2 box, float size, float smallest, const LineWidth& width);

}  // namespace furrow
