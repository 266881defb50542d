// A working volume sweeping a field of patches, as a plough works a field:
// a 4 m x 1 m x 2 m trigger volume on a kinematic body moves at 5 m/s along
// a serpentine over fields of 1,200, 12,000 and 120,000 static 1 m x 1 m
// trigger patches, at 50 steps a second, counting enters and leaves.
//
// Reported per field: the median and 99th-percentile time of one physics
// step, the time to put the field in place (every patch's collider taking
// part), and how many swept patches did not get exactly one enter and one
// leave ("miscounted", which must be 0). A second benchmark runs the same
// sweep with every patch a collision object of a plain Bullet world, the
// approach the field index replaces.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "Serpentine.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace {

using namespace furrow;
using Clock = std::chrono::steady_clock;

constexpr int kMaxSteps = 20000;     // 400 s of work

using bench::FieldSize;
using bench::kSpeed;
using bench::kStep;
using bench::kSwath;
using bench::Pose;
using bench::Serpentine;
using bench::SizeFor;

class SweepCounter final : public Component {
public:
    struct Counts {
        int enters = 0, leaves = 0;
    };
    std::unordered_map<const Collider*, Counts> counts;

    void OnTriggerEnter(Collider& other) override { ++counts[&other].enters; }
    void OnTriggerLeave(Collider& other) override { ++counts[&other].leaves; }
};

const ClassRegistration<SweepCounter> counterClass("SweepCounter", [](auto&) {});

using bench::BuildField;
using bench::BuildPlough;

double Percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    size_t index = static_cast<size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(index), samples.end());
    return samples[index];
}

void BM_FieldIndexSweep(benchmark::State& state) {
    const FieldSize size = SizeFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Engine engine;
        auto scene = std::make_unique<Scene>();
        scene->roots.push_back(BuildField(size));
        std::unique_ptr<SceneObject> plough = BuildPlough();
        SweepCounter& counter = plough->AddComponent<SweepCounter>();
        SceneObject& ploughRef = *plough;
        Serpentine path(size);
        Pose start = path.At(0);
        ploughRef.GetTransform().SetPose(start.position, Quaternion::Euler({0, start.yaw, 0}));
        scene->roots.push_back(std::move(plough));

        auto buildStart = Clock::now();
        engine.Scenes().Activate(std::move(scene));
        double buildMs = std::chrono::duration<double, std::milli>(Clock::now() - buildStart).count();
        Physics& physics = engine.Module<Physics>();
        physics.Simulate(kStep);

        // The whole path, or its first 400 s on the large field; the times
        // are those of the steps over the field, not in the turns.
        const int steps = std::min(kMaxSteps, static_cast<int>(path.Length() / (kSpeed * kStep)));
        std::vector<double> stepMicros;
        stepMicros.reserve(steps);
        for (int i = 1; i <= steps; ++i) {
            Pose pose = path.At(kSpeed * kStep * static_cast<float>(i));
            ploughRef.GetTransform().SetPose(pose.position, Quaternion::Euler({0, pose.yaw, 0}));
            auto stepStart = Clock::now();
            physics.Simulate(kStep);
            double micros = std::chrono::duration<double, std::micro>(Clock::now() - stepStart).count();
            if (path.OverField(pose)) stepMicros.push_back(micros);
        }
        // Carry the volume off the field, so the last row's patches leave too.
        ploughRef.GetTransform().SetPosition({-100, 0.5f, -100});
        physics.Simulate(kStep);

        int enters = 0, miscounted = 0;
        for (const auto& [patch, c] : counter.counts) {
            enters += c.enters;
            miscounted += c.enters != 1 || c.leaves != 1;
        }
        state.counters["patches"] = static_cast<double>(physics.StaticTriggerCount());
        state.counters["build_ms"] = buildMs;
        state.counters["step_median_us"] = Percentile(stepMicros, 0.5);
        state.counters["step_p99_us"] = Percentile(stepMicros, 0.99);
        state.counters["swept"] = static_cast<double>(counter.counts.size());
        state.counters["enters"] = enters;
        state.counters["miscounted"] = miscounted;
    }
}
// Three runs each, reported as their median, so a cold first run does not
// speak for the field.
BENCHMARK(BM_FieldIndexSweep)
    ->Arg(1200)
    ->Arg(12000)
    ->Arg(120000)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The same sweep with the patches as objects of a plain Bullet dynamics
// world and the volume as a kinematic trigger body, pairs read from the
// manifolds: the cost of every step follows the whole field.
void BM_BulletWorldSweep(benchmark::State& state) {
    const FieldSize size = SizeFor(static_cast<int>(state.range(0)));
    const int steps = static_cast<int>(state.range(1));
    for (auto _ : state) {
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
        btBoxShape patchShape(btVector3(0.5f, 0.05f, 0.5f));
        std::vector<std::unique_ptr<btCollisionObject>> patches;
        auto buildStart = Clock::now();
        for (int z = 0; z < size.depth; ++z) {
            for (int x = 0; x < size.width; ++x) {
                auto patch = std::make_unique<btCollisionObject>();
                patch->setCollisionShape(&patchShape);
                patch->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                     btVector3(static_cast<float>(x) + 0.5f, 0.05f, static_cast<float>(z) + 0.5f)));
                patch->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
                world.addCollisionObject(patch.get());
                patches.push_back(std::move(patch));
            }
        }
        double buildMs = std::chrono::duration<double, std::milli>(Clock::now() - buildStart).count();
        btBoxShape volumeShape(btVector3(kSwath / 2, 0.5f, 1));
        btRigidBody volume(0, nullptr, &volumeShape);
        volume.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        volume.setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&volume);
        Serpentine path(size);
        std::vector<double> stepMicros;
        size_t touching = 0;
        for (int i = 0; i < steps; ++i) {
            Pose pose = path.At(kSpeed * kStep * static_cast<float>(i));
            btQuaternion turn(btVector3(0, 1, 0), pose.yaw * std::numbers::pi_v<float> / 180);
            volume.setWorldTransform(btTransform(turn, btVector3(pose.position.x, pose.position.y, pose.position.z)));
            auto stepStart = Clock::now();
            world.stepSimulation(kStep, 0, kStep);
            touching = 0;
            for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
                touching += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
            }
            double micros = std::chrono::duration<double, std::micro>(Clock::now() - stepStart).count();
            if (path.OverField(pose)) stepMicros.push_back(micros);
        }
        for (auto& patch : patches) world.removeCollisionObject(patch.get());
        world.removeRigidBody(&volume);
        benchmark::DoNotOptimize(touching);
        state.counters["build_ms"] = buildMs;
        state.counters["step_median_us"] = Percentile(stepMicros, 0.5);
        state.counters["step_p99_us"] = Percentile(stepMicros, 0.99);
    }
}
BENCHMARK(BM_BulletWorldSweep)
    ->Args({1200, 5000})
    ->Args({12000, 5000})
    ->Args({120000, 500})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
