#pragma once

#include <deque>
#include <unordered_map>

#include "app/window/render/Meshes.h"

namespace furrow {

class TrailRenderer;

// The lines trail renderers leave behind them: each one's recent track,
// kept from frame to frame and drawn as a flat strip on the ground, where
// the game's trails mark the soil an implement has worked.
class WindowTrails {
public:
    // Takes each trail's position met on this frame's walk (at game time
    // `now`), forgets points older than the trail's `time` and trails no
    // longer shown, and adds the strips of every line to the draws.
    void Update(double now, MeshDraws& draws);

private:
    struct Point {
        Vector3 ground;
        double time;
    };
    std::unordered_map<const TrailRenderer*, std::deque<Point>> lines_;
};

}  // namespace furrow
