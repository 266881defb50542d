#pragma once

// The sweep of a working volume over a field of 1 m trigger patches, as a
// plough works a field: a 4 m x 1 m x 2 m volume at 5 m/s along a
// serpentine at 50 steps a second. Shared by the sweep benchmarks.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace furrow::bench {

constexpr float kStep = 0.02f;
constexpr float kSpeed = 5;          // m/s
constexpr float kSwath = 4;          // the volume's width, and the rows' spacing
constexpr float kTurnRadius = kSwath / 2;

struct FieldSize {
    int width, depth;  // patches along x and z; depth is a whole number of rows
};

inline FieldSize SizeFor(int patches) {
    switch (patches) {
        case 1200: return {30, 40};
        case 12000: return {120, 100};
        default: return {400, 300};
    }
}

struct Pose {
    Vector3 position;
    float yaw;  // degrees; 90 heads along +x
};

// Rows along x across the whole field, each turned at both ends with a half
// circle outside the field, so every patch is swept in exactly one row.
class Serpentine {
public:
    explicit Serpentine(FieldSize field)
        : rows_(field.depth / static_cast<int>(kSwath)), width_(static_cast<float>(field.width)) {}

    float Length() const {
        return static_cast<float>(rows_) * (width_ + 8) +
               static_cast<float>(rows_ - 1) * std::numbers::pi_v<float> * kTurnRadius;
    }
    // Whether the volume at this pose stands over the field rather than in a turn.
    bool OverField(const Pose& pose) const { return pose.position.x > 0 && pose.position.x < width_; }

    Pose At(float distance) const {
        const float straight = width_ + 8;  // from 4 m before the field to 4 m past it
        const float turn = std::numbers::pi_v<float> * kTurnRadius;
        const float row = straight + turn;
        int k = std::min(static_cast<int>(distance / row), rows_ - 1);
        float along = distance - static_cast<float>(k) * row;
        float z = kTurnRadius + kSwath * static_cast<float>(k);
        bool east = k % 2 == 0;
        if (along <= straight || k == rows_ - 1) {
            float x = east ? -4 + along : width_ + 4 - along;
            return {{x, 0.5f, z}, east ? 90.0f : 270.0f};
        }
        float angle = (along - straight) / kTurnRadius;  // 0 to pi around the turn's centre
        float cx = east ? width_ + 4 : -4;
        float side = east ? 1.0f : -1.0f;
        Vector3 at{cx + side * kTurnRadius * std::sin(angle), 0.5f, z + kTurnRadius - kTurnRadius * std::cos(angle)};
        float yaw = east ? 90 - angle * 180 / std::numbers::pi_v<float> : 270 - angle * 180 / std::numbers::pi_v<float>;
        return {at, yaw};
    }

private:
    int rows_;
    float width_;
};

// The field's patches under one parent, each a static 1 m x 0.1 m x 1 m
// trigger tagged as the plough's patches are.
inline std::unique_ptr<SceneObject> BuildField(FieldSize size) {
    auto field = std::make_unique<SceneObject>("Field");
    for (int z = 0; z < size.depth; ++z) {
        for (int x = 0; x < size.width; ++x) {
            SceneObject& patch = field->CreateChild("Patch");
            patch.SetTag("Plogh");
            patch.GetTransform().SetLocalPosition({static_cast<float>(x) + 0.5f, 0.05f, static_cast<float>(z) + 0.5f});
            auto& box = patch.AddComponent<BoxCollider>();
            box.SetSize({1, 0.1f, 1});
            box.SetTrigger(true);
        }
    }
    return field;
}

// The working volume: a kinematic body carrying the 4 m x 1 m x 2 m trigger.
inline std::unique_ptr<SceneObject> BuildPlough() {
    auto plough = std::make_unique<SceneObject>("Plough");
    plough->AddComponent<Rigidbody>().SetKinematic(true);
    auto& volume = plough->AddComponent<BoxCollider>();
    volume.SetSize({kSwath, 1, 2});
    volume.SetTrigger(true);
    return plough;
}

}  // namespace furrow::bench
