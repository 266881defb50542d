// How far Furrow's frames stand from the floor: the least work the same
// physics could be done with, built here from the libraries alone.
//
// - Driving: a bare Bullet world, one static box for the ground and one
//   four-wheel raycast vehicle with the tractor's chassis, wheels and
//   springs at full throttle, held at the level's top speed; a frame is one
//   step. Against it, the driving frame of cultivation level 1 (1,200
//   patches), the plough working.
// - Sweep: a minimal uniform grid of 1 m cells holding the field's patch
//   boxes, answering the working volume's trigger query (the exact box test,
//   overlaps deeper than 1 cm) and the step's enters and leaves, along the
//   same serpentine.
//   Against it, the whole engine frame of the same sweep.
//
// Each round measures a floor and Furrow's frame back to back (each the
// median over the frames of its run), so a round's ratio pairs figures taken
// under the same load. The table gives the medians of the rounds (--rounds N,
// default 5) and their spread; the last line reads
// "floor ratios: driving R1 sweep R2", Furrow's frame over its floor.

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameRuns.h"

namespace {

using namespace furrow;
using namespace furrow::bench;

constexpr int kDrivingFrames = 1800;
constexpr float kTopSpeed = 25 / 3.6f;  // the level's tractor, m/s

// The wheels' rays against the one box of the ground, by the slab test.
// Bullet's own raycaster goes through the world's general convex cast,
// about 5 us a step for four rays on a box: more than the whole of
// Furrow's frame, so no floor.
class GroundRaycaster final : public btVehicleRaycaster {
public:
    GroundRaycaster(btRigidBody& ground, btVector3 min, btVector3 max) : ground_(ground), min_(min), max_(max) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const btVector3 way = to - from;
        btScalar enter = 0, leave = 1;
        int enterAxis = -1;
        for (int axis = 0; axis < 3; ++axis) {
            if (way[axis] == 0) {
                if (from[axis] < min_[axis] || from[axis] > max_[axis]) return nullptr;
                continue;
            }
            btScalar a = (min_[axis] - from[axis]) / way[axis], b = (max_[axis] - from[axis]) / way[axis];
            if (a > b) std::swap(a, b);
            if (a > enter) {
                enter = a;
                enterAxis = axis;
            }
            leave = std::min(leave, b);
            if (enter > leave) return nullptr;
        }
        if (enterAxis < 0) return nullptr;  // starting inside: no face to stand on
        btVector3 normal(0, 0, 0);
        normal[enterAxis] = way[enterAxis] > 0 ? -1 : 1;
        result.m_hitPointInWorld = from + way * enter;
        result.m_hitNormalInWorld = normal;
        result.m_distFraction = enter;
        return &ground_;
    }

private:
    btRigidBody& ground_;
    btVector3 min_, max_;
};

// The tractor of the driving scene as Bullet alone would hold it.
class BareVehicleWorld {
public:
    BareVehicleWorld()
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          ground_(btVector3(500, 0.5f, 500)), box_(btVector3(1.1f, 0.7f, 2.1f)) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        groundBody_ = std::make_unique<btRigidBody>(0, nullptr, &ground_);
        groundBody_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world_.addRigidBody(groundBody_.get());

        // The chassis box stands 1.3 m up; the centre of mass 0.7 m up and 0.1 m ahead.
        const btVector3 centreOfMass(0, 0.7f, 0.1f);
        const btTransform boxAboveCentre(btQuaternion::getIdentity(), btVector3(0, 1.3f, 0) - centreOfMass);
        chassisShape_.addChildShape(boxAboveCentre, &box_);
        const btScalar mass = 3500;
        btVector3 inertia;
        chassisShape_.calculateLocalInertia(mass, inertia);
        chassis_ = std::make_unique<btRigidBody>(mass, nullptr, &chassisShape_, inertia);
        chassis_->setWorldTransform(btTransform(btQuaternion::getIdentity(), centreOfMass + btVector3(0, 0.05f, 0)));
        chassis_->setDamping(0.05f, 0.5f);
        chassis_->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(chassis_.get());

        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 30;
        tuning.m_suspensionCompression = 4;
        tuning.m_suspensionDamping = 5;
        tuning.m_maxSuspensionTravelCm = 30;
        tuning.m_frictionSlip = 1.5f;
        tuning.m_maxSuspensionForce = 80000;
        raycaster_ = std::make_unique<GroundRaycaster>(*groundBody_, btVector3(-500, -1, -500), btVector3(500, 0, 500));
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis_.get(), raycaster_.get());
        vehicle_->setCoordinateSystem(0, 1, 2);
        struct Hub {
            btVector3 at;
            btScalar radius;
            bool front;
        };
        const btScalar rest = 0.3f;
        for (const Hub& hub : {Hub{{-0.85f, 0.45f, 1.35f}, 0.45f, true}, Hub{{0.85f, 0.45f, 1.35f}, 0.45f, true},
                               Hub{{-0.95f, 0.75f, -1.0f}, 0.75f, false}, Hub{{0.95f, 0.75f, -1.0f}, 0.75f, false}}) {
            btWheelInfo& wheel = vehicle_->addWheel(hub.at + btVector3(0, rest, 0) - centreOfMass, btVector3(0, -1, 0),
                                                    btVector3(-1, 0, 0), rest, hub.radius, tuning, hub.front);
            wheel.m_rollInfluence = 0.05f;
        }
        world_.addAction(vehicle_.get());
    }
    ~BareVehicleWorld() {
        world_.removeAction(vehicle_.get());
        world_.removeRigidBody(chassis_.get());
        world_.removeRigidBody(groundBody_.get());
    }
    BareVehicleWorld(const BareVehicleWorld&) = delete;
    BareVehicleWorld& operator=(const BareVehicleWorld&) = delete;

    // Full throttle on the rear wheels, eased off over the last metre a
    // second below the top speed, against rolling resistance and air drag.
    void Step() {
        const btVector3 forward = chassis_->getWorldTransform().getBasis() * btVector3(0, 0, 1);
        const btScalar speed = chassis_->getLinearVelocity().dot(forward);
        const btScalar drive = 9000 * std::clamp(kTopSpeed - speed, btScalar(0), btScalar(1));
        for (int wheel = 2; wheel < 4; ++wheel) vehicle_->applyEngineForce(drive / 2, wheel);
        chassis_->applyCentralForce(-forward * (0.03f * 3500 * 9.81f + 3 * speed * speed));
        world_.stepSimulation(kStep, 0, kStep);
    }
    btScalar Speed() const { return chassis_->getLinearVelocity().length(); }


private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btBoxShape ground_, box_;
    btCompoundShape chassisShape_;
    std::unique_ptr<btRigidBody> groundBody_, chassis_;
    std::unique_ptr<GroundRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

double DrivingFloor() {
    BareVehicleWorld world;
    for (int i = 0; i < 75; ++i) world.Step();
    std::vector<double> micros;
    for (int i = 0; i < kDrivingFrames; ++i) {
        auto start = Clock::now();
        world.Step();
        micros.push_back(MicrosSince(start));
    }
    if (world.Speed() < kTopSpeed / 2) {
        std::fprintf(stderr, "the bare vehicle did not get going (%.2f m/s)\n", static_cast<double>(world.Speed()));
        std::exit(1);
    }
    return Median(micros);
}

// A uniform grid of 1 m cells over static boxes, square to the world: each
// box is listed in every cell its bounds meet, the lists laid end to end.
class BoxGrid {
public:
    struct Box {
        Vector3 centre, half;
    };

    BoxGrid(std::vector<Box> boxes, int columns, int rows)
        : boxes_(std::move(boxes)), seen_(boxes_.size(), 0), columns_(columns), rows_(rows) {
        std::vector<int> counts(static_cast<size_t>(columns_ * rows_) + 1, 0);
        ForEachCell([&](int cell, int) { ++counts[static_cast<size_t>(cell) + 1]; });
        for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
        starts_ = counts;
        listed_.resize(static_cast<size_t>(counts.back()));
        ForEachCell([&](int cell, int box) {
            listed_[static_cast<size_t>(counts[static_cast<size_t>(cell)]++)] = box;
        });
    }

    // The boxes a box of half extents `half` at `centre`, turned by `yaw`
    // degrees about y, overlaps by more than 1 cm: ascending indices.
    void Query(Vector3 centre, float yaw, Vector3 half, std::vector<int>& found) {
        found.clear();
        ++stamp_;
        constexpr float kShrink = 0.005f;  // half the tolerance off each box
        const float radians = yaw * 3.14159265f / 180;
        const float c = std::cos(radians), s = std::sin(radians);
        // The volume's x and z axes in the world: yaw turns +z towards +x.
        const float ax[2] = {c, -s}, az[2] = {s, c};
        const float hx = half.x - kShrink, hy = half.y - kShrink, hz = half.z - kShrink;
        const float reachX = std::abs(c) * hx + std::abs(s) * hz;
        const float reachZ = std::abs(s) * hx + std::abs(c) * hz;
        const int x0 = Clamp(centre.x - reachX, columns_), x1 = Clamp(centre.x + reachX, columns_);
        const int z0 = Clamp(centre.z - reachZ, rows_), z1 = Clamp(centre.z + reachZ, rows_);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const int cell = z * columns_ + x;
                for (int i = starts_[static_cast<size_t>(cell)]; i < starts_[static_cast<size_t>(cell) + 1]; ++i) {
                    const int index = listed_[static_cast<size_t>(i)];
                    if (seen_[static_cast<size_t>(index)] == stamp_) continue;
                    seen_[static_cast<size_t>(index)] = stamp_;
                    const Box& box = boxes_[static_cast<size_t>(index)];
                    const Vector3 b = box.half - Vector3{kShrink, kShrink, kShrink};
                    const Vector3 d = box.centre - centre;
                    // Separating axes: the world's three, then the volume's own x and z (the
                    // edge crosses of a turn about y are these again).
                    if (std::abs(d.x) >= b.x + reachX || std::abs(d.y) >= b.y + hy) continue;
                    if (std::abs(d.z) >= b.z + reachZ) continue;
                    const float alongX = d.x * ax[0] + d.z * ax[1], alongZ = d.x * az[0] + d.z * az[1];
                    if (std::abs(alongX) >= hx + b.x * std::abs(ax[0]) + b.z * std::abs(ax[1])) continue;
                    if (std::abs(alongZ) >= hz + b.x * std::abs(az[0]) + b.z * std::abs(az[1])) continue;
                    found.push_back(index);
                }
            }
        }
        std::sort(found.begin(), found.end());
    }

private:
    static int Clamp(float at, int cells) { return std::clamp(static_cast<int>(std::floor(at)), 0, cells - 1); }

    template <class Use>
    void ForEachCell(Use&& use) const {
        for (size_t box = 0; box < boxes_.size(); ++box) {
            const Box& b = boxes_[box];
            const Vector3 min = b.centre - b.half, max = b.centre + b.half;
            for (int z = Clamp(min.z, rows_); z <= Clamp(max.z, rows_); ++z) {
                for (int x = Clamp(min.x, columns_); x <= Clamp(max.x, columns_); ++x) {
                    use(z * columns_ + x, static_cast<int>(box));
                }
            }
        }
    }

    std::vector<Box> boxes_;
    std::vector<int> starts_, listed_;
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
    int columns_, rows_;
};

double SweepFloor(int patches) {
    const FieldSize size = SizeFor(patches);
    // The patches as the sweep lays them out.
    std::vector<BoxGrid::Box> boxes;
    for (int z = 0; z < size.depth; ++z) {
        for (int x = 0; x < size.width; ++x) {
            boxes.push_back({{static_cast<float>(x) + 0.5f, 0.05f, static_cast<float>(z) + 0.5f}, {0.5f, 0.05f, 0.5f}});
        }
    }
    BoxGrid grid(std::move(boxes), size.width + 1, size.depth + 1);
    const Serpentine path(size);
    const Vector3 half{kSwath / 2, 0.5f, 1};
    std::vector<int> now, last, entered, left;
    const int steps = std::min(6000, static_cast<int>(path.Length() / (kSpeed * kStep)));
    std::vector<double> micros;
    long enters = 0;
    for (int i = 1; i <= steps; ++i) {
        Pose pose = path.At(kSpeed * kStep * static_cast<float>(i));
        auto start = Clock::now();
        grid.Query(pose.position, pose.yaw, half, now);
        entered.clear();
        left.clear();
        std::set_difference(now.begin(), now.end(), last.begin(), last.end(), std::back_inserter(entered));
        std::set_difference(last.begin(), last.end(), now.begin(), now.end(), std::back_inserter(left));
        std::swap(now, last);
        double spent = MicrosSince(start);
        enters += static_cast<long>(entered.size());
        if (path.OverField(pose)) micros.push_back(spent);
    }
    // Every patch is swept in exactly one row.
    if (enters < patches) {
        std::fprintf(stderr, "the floor's grid entered %ld of %d patches\n", enters, patches);
        std::exit(1);
    }
    return Median(micros);
}

struct Row {
    std::string measure;
    std::function<double()> measureOnce;
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "FloorBench: unknown argument '%s' (known: --rounds N)\n", argv[i]);
            return 2;
        }
    }
    FieldProject small(LevelGridFor(1200));
    // Pairs: the floor, then Furrow's frame right after it.
    std::vector<Row> rows = {
        {"driving floor: bare Bullet world, one raycast vehicle on a box", [] { return DrivingFloor(); }},
        {"driving frame, cultivation 1, 1,200 patches", [&] { return LevelFrame(small.Dir(), true, kDrivingFrames); }},
        {"sweep floor: hand-written grid, 1,200 patches", [] { return SweepFloor(1200); }},
        {"sweep, whole engine frame, 1,200 patches", [] { return SweepFrame(1200); }},
    };
    std::vector<std::vector<double>> figures(rows.size());
    std::vector<double> drivingRatios, sweepRatios;
    for (int round = 0; round < rounds; ++round) {
        for (size_t r = 0; r < rows.size(); ++r) figures[r].push_back(rows[r].measureOnce());
        drivingRatios.push_back(figures[1].back() / figures[0].back());
        sweepRatios.push_back(figures[3].back() / figures[2].back());
    }
    std::printf("| measure | median of %d rounds | spread (min-max) |\n|---|---|---|\n", rounds);
    auto print = [](const std::string& measure, const std::vector<double>& values, const char* unit) {
        auto [low, high] = std::minmax_element(values.begin(), values.end());
        std::printf("| %s | %.2f%s | %.2f-%.2f |\n", measure.c_str(), Median(values), unit, *low, *high);
    };
    for (size_t r = 0; r < rows.size(); ++r) print(rows[r].measure, figures[r], " us");
    print("driving frame over its floor, paired by round", drivingRatios, "x");
    print("sweep frame over its floor, paired by round", sweepRatios, "x");
    std::printf("floor ratios: driving %.2f sweep %.2f\n", Median(drivingRatios), Median(sweepRatios));
    return 0;
}
