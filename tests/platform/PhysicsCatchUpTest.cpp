#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Reflection.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

class StepCounter : public Component {
public:
    int steps = 0;

protected:
    void OnPhysicsStep() override { ++steps; }
};

const ClassRegistration<StepCounter> stepCounterClass("StepCounter", [](auto&) {});

struct CatchUpCase {
    const char* name;
    double framesPerSecond;
    float speed;
    int steps;         // fixed steps in the second frame (the first starts the clocks)
    uint64_t dropped;  // steps dropped so far
};

void PrintTo(const CatchUpCase& c, std::ostream* out) { *out << c.name; }

const CatchUpCase kCatchUp[] = {
    {"FrameOfOneStep", 50, 1, 1, 0},
    {"LongFrameCatchesUpWhole", 5, 1, 10, 0},
    {"FrameAtTheLimit", 50.0 / 16, 1, 16, 0},
    // A second at speed 100 is 5000 steps of physics: 16 run, the rest are dropped.
    {"HugeSpeed", 1, 100, 16, 5000 - 16},
};

class PhysicsCatchUp : public ::testing::TestWithParam<CatchUpCase> {};

TEST_P(PhysicsCatchUp, RunsAtMostTheLimitOfStepsInAFrame) {
    Engine engine(EngineOptions{{}, {}, 1, true});
    engine.SetClock(std::make_unique<VirtualClock>(GetParam().framesPerSecond));
    engine.SetTimeScale(GetParam().speed);
    auto object = std::make_unique<SceneObject>("Body");
    StepCounter& counter = object->AddComponent<StepCounter>();
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(object));
    ActivateScene(engine, std::move(roots));
    engine.RunFrame();
    counter.steps = 0;
    engine.RunFrame();
    EXPECT_EQ(counter.steps, GetParam().steps);
    EXPECT_EQ(engine.DroppedPhysicsSteps(), GetParam().dropped);
    // What was dropped is gone: the next frame does not try to catch it up.
    counter.steps = 0;
    engine.RunFrame();
    EXPECT_EQ(counter.steps, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Engine, PhysicsCatchUp, ::testing::ValuesIn(kCatchUp), CaseName());

}  // namespace
}  // namespace furrow::testing
