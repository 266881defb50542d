/*
 * Fits text into a box by breaking it into lines at one size and trying again smaller until it
 * fits or the smallest size is reached. FitText drives the sizes, Break lays out the lines for one
 * size, and Split cuts paragraphs and words. Widths come from the caller's function.
 */
#include "platform/ui/TextFit.h"

#include <algorithm>

namespace furrow {

namespace {

// Each step down is this much smaller than the last.
constexpr float kShrink = 0.92f;

// Empty parts are kept: "a\n\nb" gives three, so a blank line survives as an empty one.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t end = text.find(at, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Greedy breaking: each line takes words while they fit. False when a word
// alone is wider than the box.
bool Break(std::string_view text, float boxWidth, float size, const LineWidth& width, std::vector<std::string>& lines) {
    lines.clear();
    bool fits = true;
    for (std::string_view paragraph : Split(text, '\n')) {
        std::string line;
        for (std::string_view word : Split(paragraph, ' ')) {
            // Skips the empty parts that repeated spaces leave, so a run of spaces becomes one.
            if (word.empty()) continue;
            std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
            // A line's first word is taken whatever its width, so a word too wide stands alone and
            // is reported below.
            if (line.empty() || width(longer, size) <= boxWidth) {
                line = std::move(longer);
            } else {
                lines.push_back(std::move(line));
                line = std::string(word);
            }
            if (width(line, size) > boxWidth) fits = false;
        }
        lines.push_back(std::move(line));
    }
    return fits;
}

}  // namespace

FittedText FitText(std::string_view text, Vector2 box, float size, float smallest, const LineWidth& width) {
    FittedText fitted;
    // Also true for NaN; the text is broken once and the returned size stays 0.
    if (!(size > 0)) {
        Break(text, box.x, 0, width, fitted.lines);
        return fitted;
    }
    // A smallest size above `size` is lowered to it, leaving a single try.
    smallest = std::clamp(smallest, 0.0f, size);
    for (fitted.size = size;; fitted.size = std::max(smallest, fitted.size * kShrink)) {
        bool across = Break(text, box.x, fitted.size, width, fitted.lines);
        bool down = static_cast<float>(fitted.lines.size()) * fitted.size <= box.y;
        // From 20 with a smallest of 18, the sizes tried are 20, 18.4 and 18, as 16.9 is raised to
        // 18.
        if ((across && down) || fitted.size <= smallest) return fitted;
    }
}

}  // namespace furrow
