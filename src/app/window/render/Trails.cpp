#include "app/window/render/Trails.h"

#include <cmath>
#include <unordered_set>

#include "platform/presentation/Renderers.h"

namespace furrow {

namespace {

constexpr float kWidth = 0.3f;
// Just over a field patch's top, so the line shows on worked and unworked ground.
constexpr float kHeight = 0.06f;
// A new point once the trail has moved this far.
constexpr float kSpacing = 0.25f;
constexpr Color kUncoloured{};
constexpr Color kTrackColor{0.24f, 0.16f, 0.09f, 1};

}  // namespace

void WindowTrails::Update(double now, MeshDraws& draws) {
    std::unordered_set<const TrailRenderer*> shown;
    for (const auto& [trail, position] : draws.trails) {
        shown.insert(trail);
        std::deque<Point>& line = lines_[trail];
        Vector3 ground{position.x, kHeight, position.z};
        if (trail->emitting && (line.empty() || Vector3::Distance(line.back().ground, ground) >= kSpacing)) {
            line.push_back({ground, now});
        }
        while (!line.empty() && now - line.front().time > trail->time) line.pop_front();
        Color color = trail->CurrentMaterial().color;
        if (color == kUncoloured) color = kTrackColor;
        for (size_t i = 1; i < line.size(); ++i) {
            Vector3 from = line[i - 1].ground, to = line[i].ground, along = to - from;
            float length = along.Length();
            float yaw = std::atan2(along.x, along.z) / kDegreesToRadians;
            // A little longer than the gap, so the joints of a bend stay closed.
            draws.groundCover[MeshShape{Primitive::Plane, true}.Index()].push_back(
                {(from + to) * 0.5f, {kWidth, 0, length + kWidth * 0.5f}, Quaternion::Euler({0, yaw, 0}), color});
        }
    }
    std::erase_if(lines_, [&](const auto& entry) { return !shown.contains(entry.first); });
}

}  // namespace furrow
