#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gameplay/BasicBehaviour.h"
#include "../physics/PhysicsProbe.h"

namespace furrow::testing {
namespace {

// Where the walking driver may stand: flat ground with its top at y 0
// ending at x 10, a 0.3 m step on it whose side is at x -6, and a ramp
// sloping at 45 degrees off the ground at x 20.
class GroundStage {
public:
    static constexpr float kRampSlope = 45;
    static constexpr float kRampX = 20;

    GroundStage() {
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(ObjectAt("Ground", {0, -0.5f, 0}));
        AddBox(*roots.back(), {20, 1, 20});
        roots.push_back(ObjectAt("Step", {-5, 0.15f, 0}));
        AddBox(*roots.back(), {2, 0.3f, 2});
        roots.push_back(ObjectAt("Ramp", {kRampX, 1, 0}));
        roots.back()->GetTransform().SetRotation(Quaternion::Euler({0, 0, kRampSlope}));
        AddBox(*roots.back(), {6, 0.2f, 4});
        roots.push_back(ObjectAt("Driver", {0, 0, 0}));
        walker = &roots.back()->AddComponent<BasicBehaviour>();
        walker->colExtents = {0.35f, 0.9f, 0.35f};  // the driver's capsule
        ActivatePhysicsScene(engine, std::move(roots));
        engine.RunFrame();
    }
    // The ramp's top surface straight above its middle.
    static float RampTop() { return 1 + 0.1f / std::cos(kRampSlope * std::numbers::pi_v<float> / 180); }

    bool GroundedAt(Vector3 feet) {
        walker->GetTransform().SetPosition(feet);
        return walker->IsGrounded();
    }

    Engine engine;
    BasicBehaviour* walker = nullptr;
};

// The driver is grounded with ground up to 0.2 m below his feet, anywhere
// under a ball as wide as him: so an edge within his radius holds him, and
// on a slope the ground counts from a little further off than on the flat.
TEST(Grounded, AtSlopesStepsAndTheGroundsEdge) {
    struct Case {
        std::string name;
        Vector3 feet;
        bool grounded;
    };
    const float ramp = GroundStage::RampTop();
    for (const Case& c : std::vector<Case>{
             {"standing on flat ground", {0, 0.02f, 0}, true},
             {"0.15 m above flat ground", {0, 0.15f, 0}, true},
             {"0.25 m above flat ground", {0, 0.25f, 0}, false},
             {"on the step", {-5, 0.32f, 0}, true},
             {"over the step's side, its edge within his radius", {-6.25f, 0.3f, 0}, true},
             {"over the step's side, its edge out of reach", {-6.45f, 0.3f, 0}, false},
             {"on the ground beside the step", {-6.45f, 0.02f, 0}, true},
             {"past the ground's edge, the edge within his radius", {10.2f, 0.02f, 0}, true},
             {"past the ground's edge, out of reach", {10.5f, 0.02f, 0}, false},
             {"on the ramp", {GroundStage::kRampX, ramp + 0.02f, 0}, true},
             {"0.3 m above the ramp, nearer than on the flat", {GroundStage::kRampX, ramp + 0.3f, 0}, true},
             {"0.4 m above the ramp", {GroundStage::kRampX, ramp + 0.4f, 0}, false},
         }) {
        GroundStage stage;
        EXPECT_EQ(stage.GroundedAt(c.feet), c.grounded) << c.name;
    }
}

}  // namespace
}  // namespace furrow::testing
