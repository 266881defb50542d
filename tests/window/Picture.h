#pragma once

#include <cstddef>
#include <vector>

#include "app/window/Context.h"
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace furrow::testing {

struct Rgb {
    int r, g, b;
    int Brightness() const { return r + g + b; }
};

// A frame read back from the window, addressed as the UI is: in pixels, with
// the origin at the bottom left.
class Picture {
public:
    explicit Picture(const WindowContext& window) : pixels_(window.ReadPixels(width_, height_)) {}

    Rgb At(int x, int y) const {
        size_t i = (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    Rgb At(Vector2 at) const { return At(static_cast<int>(at.x), static_cast<int>(at.y)); }

    // How many pixels of the rectangle match.
    template <class Matches>
    int CountIn(const ScreenRect& rect, Matches matches) const {
        int count = 0;
        for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y) {
            for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x) count += matches(At(x, y));
        }
        return count;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> pixels_;
};

}  // namespace furrow::testing
