#include "platform/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/physics/BulletWorld.h"
#include "platform/core/Engine.h"
#include "platform/input/HeldControls.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RayCast.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<VehicleController> registration("VehicleController", [](auto& c) {
    using V = VehicleController;
    c.Field("maxspeed", &V::maxspeed);
    c.Field("maxReverseSpeed", &V::maxReverseSpeed);
    c.Field("canControl", &V::canControl);
    c.Field("minEnginePitch", &V::minEnginePitch);
    c.Field("maxEnginePitch", &V::maxEnginePitch);
    c.Field("minEngineVolume", &V::minEngineVolume);
    c.Field("maxEngineVolume", &V::maxEngineVolume);
    c.Field("idleEngineVolume", &V::idleEngineVolume);
    c.Field("engineSound", &V::engineSound);
    c.Field("engineForce", &V::engineForce);
    c.Field("brakeForce", &V::brakeForce);
    c.Field("fourWheelDrive", &V::fourWheelDrive);
    c.Field("maxSteerAngle", &V::maxSteerAngle);
    c.Field("steerSpeed", &V::steerSpeed);
    c.Field("rollingResistance", &V::rollingResistance);
    c.Field("airDrag", &V::airDrag);
    c.Field("frontWheels", &V::frontWheels);
    c.Field("rearWheels", &V::rearWheels);
    c.Field("frontWheelRadius", &V::frontWheelRadius);
    c.Field("rearWheelRadius", &V::rearWheelRadius);
    c.Field("suspensionRestLength", &V::suspensionRestLength);
    c.Field("suspensionStiffness", &V::suspensionStiffness);
    c.Field("suspensionCompression", &V::suspensionCompression);
    c.Field("suspensionRelaxation", &V::suspensionRelaxation);
    c.Field("maxSuspensionForce", &V::maxSuspensionForce);
    c.Field("wheelFriction", &V::wheelFriction);
    c.Field("rollInfluence", &V::rollInfluence);
    c.Field("COM", &V::COM);
    // Read-only state for scripts and tests.
    auto none = [](V&, const float&) {};
    c.template Property<float>("speed", [](V& v) { return v.Speed(); }, none);
    c.template Property<float>("throttleInput", [](V& v) { return v.Throttle(); }, none);
    c.template Property<float>("steerInput", [](V& v) { return v.Steer(); }, none);
    c.template Property<float>("brakeInput", [](V& v) { return v.BrakeInput(); }, none);
    c.template Property<float>("engineRevs", [](V& v) { return v.EngineRevs(); }, none);
});

constexpr float kKmh = 3.6f;
// How quickly the engine closes in on the top speed, in seconds.
constexpr float kHoldTime = 0.3f;
// Below this (m/s) with no throttle the vehicle stands on its brakes.
constexpr float kStandingSpeed = 0.5f;
// Bullet's raycast vehicle drives along the axle crossed with the ground's
// normal; with the axle along -x that is our forward, +z.
const btVector3 kAxle(-1, 0, 0);

float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The wheels cast against everything solid except their own vehicle.
class ChassisRaycaster final : public btVehicleRaycaster {
public:
    ChassisRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

    // The objects the wheels' rays may meet this step, found once for all of them.
    void Gather(const btRaycastVehicle& vehicle) {
        const btTransform& frame = vehicle.getChassisWorldTransform();
        btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 max = -min;
        for (int i = 0; i < vehicle.getNumWheels(); ++i) {
            const btWheelInfo& wheel = vehicle.getWheelInfo(i);
            btVector3 top = frame * wheel.m_chassisConnectionPointCS;
            btVector3 reach = frame.getBasis() * wheel.m_wheelDirectionCS *
                              (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
            for (const btVector3& end : {top, top + reach}) {
                min.setMin(end);
                max.setMax(end);
            }
        }
        // A little room, so that a ray Bullet works out by its own steps still lies inside.
        btVector3 room(kGatherRoom, kGatherRoom, kGatherRoom);
        candidates_.Gather(world_, min - room, max + room, &chassis_);
    }
    void Forget() { candidates_.Clear(); }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        std::optional<RayHit> hit = candidates_.Cast(world_, from, to, &chassis_);
        if (!hit) return nullptr;
        result.m_hitPointInWorld = hit->point;
        result.m_hitNormalInWorld = hit->normal;
        result.m_distFraction = hit->fraction;
        // Bullet only asks whether something was hit.
        return const_cast<btCollisionObject*>(hit->object);
    }

private:
    static constexpr btScalar kGatherRoom = 0.05f;
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
    RayCandidates candidates_;
};

// Bullet's vehicle, telling its controller when the wheels have cast again.
class CastingVehicle final : public btRaycastVehicle {
public:
    CastingVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, ChassisRaycaster* raycaster, bool& wheelsCast)
        : btRaycastVehicle(tuning, chassis, raycaster), raycaster_(*raycaster), wheelsCast_(wheelsCast) {}

    // Asleep, the chassis stands where the wheels last held it and Bullet
    // neither moves it nor zeroes what they found: casting again would only
    // push a body that no step integrates.
    void updateVehicle(btScalar step) override {
        if (!getRigidBody()->isActive()) return;
        raycaster_.Gather(*this);
        btRaycastVehicle::updateVehicle(step);
        raycaster_.Forget();
        wheelsCast_ = true;
    }

private:
    ChassisRaycaster& raycaster_;
    bool& wheelsCast_;
};

}  // namespace

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() = default;

// Components are only ever added to an object, so the first body found
// stays its first for as long as this controller lives.
Rigidbody* VehicleController::Body() const {
    if (!body_) body_ = Object().GetComponent<Rigidbody>();
    return body_;
}

// Along the ground only: the raycast vehicle's springs leave the chassis a
// step's worth of upward velocity even when it stands still.
Vector3 VehicleController::GroundVelocity() const {
    const Rigidbody* body = Body();
    if (!body || !body->IsInWorld()) return {};
    return AlongGround(body->Velocity(), GroundNormal());
}

Vector3 VehicleController::AlongGround(Vector3 velocity, Vector3 ground) {
    return velocity - ground * Vector3::Dot(velocity, ground);
}

float VehicleController::Speed() const { return GroundVelocity().Length() * kKmh; }

float VehicleController::ForwardSpeed() const {
    const Rigidbody* body = Body();
    if (!body || !body->IsInWorld()) return 0;
    return Vector3::Dot(AlongGround(body->Velocity(), GroundNormal()), body->Rotation() * Vector3::Forward());
}

float VehicleController::EnginePitch() const { return Lerp(minEnginePitch, maxEnginePitch, revs_); }

float VehicleController::EngineVolume() const {
    return Lerp(idleEngineVolume, Lerp(minEngineVolume, maxEngineVolume, revs_), std::abs(throttle_));
}

int VehicleController::WheelCount() const { return vehicle_ ? vehicle_->getNumWheels() : 0; }

// The wheels' contacts change only as they cast, once a step; speeds are
// read many times between.
Vector3 VehicleController::GroundNormal() const {
    if (!wheelsCast_) return groundNormal_;
    wheelsCast_ = false;
    Vector3 sum;
    if (vehicle_) {
        for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
            const btWheelInfo::RaycastInfo& ray = vehicle_->getWheelInfo(i).m_raycastInfo;
            if (ray.m_isInContact) sum += FromBullet(ray.m_contactNormalWS);
        }
    }
    groundNormal_ = sum.Normalized();
    return groundNormal_;
}

int VehicleController::WheelsOnGround() const {
    if (!vehicle_) return 0;
    int count = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) count += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
    return count;
}

void VehicleController::ReportOnce(const std::string& message) {
    if (reported_) return;
    reported_ = true;
    GetEngine().ReportFault("VehicleController on \"" + Object().Path() + "\": " + message);
}

bool VehicleController::EnsureVehicle(Rigidbody& body) {
    if (vehicle_) return true;
    if (wheels_.empty()) {
        auto take = [this](const std::vector<SceneObject*>& list, const char* name, bool front) {
            for (size_t i = 0; i < list.size(); ++i) {
                if (!list[i]) {
                    ReportOnce(std::string(name) + "[" + std::to_string(i) + "] names no object");
                    return false;
                }
                Vector3 hub = GetTransform().InverseTransformPoint(list[i]->GetTransform().Position());
                wheels_.push_back({list[i], hub, front});
            }
            return true;
        };
        if (!take(frontWheels, "frontWheels", true) || !take(rearWheels, "rearWheels", false)) {
            wheels_.clear();
            return false;
        }
        if (wheels_.size() < 4) {
            ReportOnce("has " + std::to_string(wheels_.size()) +
                       " wheels; a vehicle needs at least four (frontWheels and rearWheels)");
            wheels_.clear();
            return false;
        }
    }
    Physics& physics = GetEngine().Module<Physics>();
    btRigidBody& chassis = *body.BulletBody();
    auto raycaster = std::make_unique<ChassisRaycaster>(physics.World(), chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionCompression = suspensionCompression;
    tuning.m_suspensionDamping = suspensionRelaxation;
    tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100;
    tuning.m_frictionSlip = wheelFriction;
    tuning.m_maxSuspensionForce = maxSuspensionForce;
    vehicle_ = std::make_unique<CastingVehicle>(tuning, &chassis, raycaster.get(), wheelsCast_);
    raycaster_ = std::move(raycaster);
    wheelsCast_ = true;
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (const Wheel& wheel : wheels_) {
        btWheelInfo& info = vehicle_->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), kAxle, suspensionRestLength,
                                               wheel.front ? frontWheelRadius : rearWheelRadius, tuning, wheel.front);
        info.m_rollInfluence = rollInfluence;
    }
    PlaceWheelConnections(body);
    physics.World().addAction(vehicle_.get());
    physics.KeepAwake(body, true);
    heldAwake_ = true;
    return true;
}

void VehicleController::PlaceWheelConnections(const Rigidbody& body) {
    placedCenterOfMass_ = body.CenterOfMass();
    for (size_t i = 0; i < wheels_.size(); ++i) {
        // The spring's top sits its rest length above the hub.
        Vector3 top = wheels_[i].hub + Vector3{0, suspensionRestLength, 0} - placedCenterOfMass_;
        vehicle_->getWheelInfo(static_cast<int>(i)).m_chassisConnectionPointCS = ToBullet(top);
    }
}

void VehicleController::TearDown() {
    if (!vehicle_) return;
    if (Physics* physics = Object().GetEngine() ? Object().GetEngine()->FindModule<Physics>() : nullptr) {
        physics->World().removeAction(vehicle_.get());
        if (Rigidbody* body = Body()) physics->KeepAwake(*body, false);
    }
    heldAwake_ = false;
    vehicle_.reset();
    raycaster_.reset();
    wheelsCast_ = true;
}

void VehicleController::OnDisabled() { TearDown(); }

void VehicleController::OnDestroyed() { TearDown(); }

void VehicleController::FollowCenterOfMass(Rigidbody& body) {
    if (COM) {
        // A marker on the vehicle's own object is read as it is written; one
        // further down moves the centre only by more than a tenth of a millimetre.
        bool child = COM->Parent() == &Object();
        Vector3 local = child ? COM->GetTransform().LocalPosition()
                              : GetTransform().InverseTransformPoint(COM->GetTransform().Position());
        if (child ? !(local == body.CenterOfMass()) : Vector3::Distance(local, body.CenterOfMass()) > 1e-4f) {
            body.SetCenterOfMass(local);
        }
    }
    if (!(body.CenterOfMass() == placedCenterOfMass_)) PlaceWheelConnections(body);
}

void VehicleController::ReadControls(bool kinematic) {
    if (!canControl || kinematic) {
        throttle_ = steer_ = brake_ = 0;
        return;
    }
    const HeldControls& held = GetEngine().Module<HeldControls>();
    float throttle = held.script.throttle + held.canvas.throttle;
    float steer = held.script.steer + held.canvas.steer;
    float brake = held.script.brake + held.canvas.brake;
    const Input& input = GetEngine().Module<Input>();
    if (input.AnyKey()) {
        auto pressed = [&input](KeyAction action) { return input.GetAction(action) ? 1.0f : 0.0f; };
        throttle += pressed(KeyAction::Throttle) - pressed(KeyAction::Reverse);
        steer += pressed(KeyAction::SteerRight) - pressed(KeyAction::SteerLeft);
        brake += pressed(KeyAction::Brake);
    }
    throttle_ = std::clamp(throttle, -1.0f, 1.0f);
    steer_ = std::clamp(steer, -1.0f, 1.0f);
    brake_ = std::clamp(brake, 0.0f, 1.0f);
}

void VehicleController::Drive(Rigidbody& body, const Motion& motion) {
    const float dt = Time::kFixedDeltaTime;
    Physics& physics = GetEngine().Module<Physics>();
    const float mass = body.IsKinematic() ? 0.0f : std::max(body.Mass(), 1e-3f);
    const Vector3 gravity = physics.Gravity();
    // Forward along the ground under the wheels: a chassis pitching on its
    // springs is no slope.
    Vector3 forward = motion.heading;
    const Vector3 ground = motion.ground;
    const bool grounded = ground.Length() > 0;
    if (grounded) forward = (forward - ground * Vector3::Dot(forward, ground)).Normalized();
    const float v = Vector3::Dot(motion.velocity, forward);

    // Bullet's wheels roll for free and the air does not push back: the
    // vehicle's own resistances, against the way it moves.
    float rolling = grounded ? rollingResistance * mass * gravity.Length() * std::clamp(std::abs(v) / 0.5f, 0.0f, 1.0f) : 0;
    float resistance = rolling + airDrag * v * v;
    if (mass > 0 && v != 0) body.AddDrag(forward * (-Sign(v) * resistance));

    float drive = 0;  // along forward
    float brake = brake_ * brakeForce;
    if (throttle_ != 0) {
        float direction = Sign(throttle_);
        float along = direction * v;  // speed in the way the throttle asks
        if (along < -kStandingSpeed) {
            // Throttle against the motion brakes first.
            brake += std::abs(throttle_) * brakeForce;
        } else {
            float limit = (direction > 0 ? maxspeed : maxReverseSpeed) / kKmh;
            float pull = direction * Vector3::Dot(gravity, forward) * mass;  // the slope's help
            float holding = resistance * Sign(along) - pull + mass * (limit - along) / kHoldTime;
            float wanted = std::abs(throttle_) * engineForce;
            float force = std::min(wanted, holding);
            if (force >= 0) {
                drive = direction * force;
            } else {
                brake += std::min(-force, brakeForce);  // faster than the limit downhill
            }
        }
    } else if (std::abs(v) < kStandingSpeed) {
        brake = brakeForce;  // standing: hold on the brakes
    }

    int driven = 0;
    for (const Wheel& wheel : wheels_) driven += fourWheelDrive || !wheel.front;
    float targetSteer = steer_ * maxSteerAngle * (1 - 0.5f * std::clamp(std::abs(v) / (40 / kKmh), 0.0f, 1.0f));
    float step = steerSpeed * dt;
    steerAngle_ += std::clamp(targetSteer - steerAngle_, -step, step);
    for (size_t i = 0; i < wheels_.size(); ++i) {
        int index = static_cast<int>(i);
        bool drives = fourWheelDrive || !wheels_[i].front;
        vehicle_->applyEngineForce(drives && driven > 0 ? drive / static_cast<float>(driven) : 0.0f, index);
        // Bullet brakes with the most impulse a wheel may take in one step.
        vehicle_->setBrake(drive != 0 ? 0.0f : brake / static_cast<float>(wheels_.size()) * dt, index);
        vehicle_->setSteeringValue(wheels_[i].front ? steerAngle_ * kDegreesToRadians : 0.0f, index);
    }

    float top = std::max(throttle_ >= 0 ? maxspeed : maxReverseSpeed, 1.0f) / kKmh;
    float revsWanted = std::clamp(0.8f * std::abs(v) / top + 0.2f * std::abs(throttle_), 0.0f, 1.0f);
    revs_ += (revsWanted - revs_) * (1 - std::exp(-3 * dt));
}

void VehicleController::OnPhysicsStep() {
    Rigidbody* body = Body();
    if (!body || !body->IsInWorld()) {
        TearDown();
        ReportOnce("needs a Rigidbody, switched on, on the same object");
        return;
    }
    if (!EnsureVehicle(*body)) return;
    FollowCenterOfMass(*body);
    ReadControls(body->IsKinematic());
    // Read once: driving pushes the body but moves nothing until the step.
    Motion motion;
    motion.ground = GroundNormal();
    motion.heading = body->Rotation() * Vector3::Forward();
    motion.velocity = AlongGround(body->Velocity(), motion.ground);
    Drive(*body, motion);
    HoldAwake(*body);
    const float dt = Time::kFixedDeltaTime;
    const float forwardSpeed = Vector3::Dot(motion.velocity, motion.heading);
    for (Wheel& wheel : wheels_) {
        wheel.spin += forwardSpeed * dt / (wheel.front ? frontWheelRadius : rearWheelRadius);
    }
}

// Held or steering, the vehicle stays awake. Let go with its wheels straight,
// it may sleep once Bullet finds it at rest; input, a move, a push or a
// contact wakes it.
void VehicleController::HoldAwake(Rigidbody& body) {
    bool held = throttle_ != 0 || steer_ != 0 || brake_ != 0 || steerAngle_ != 0;
    if (held == heldAwake_) return;
    heldAwake_ = held;
    GetEngine().Module<Physics>().KeepAwake(body, held);
}

void VehicleController::OnFrame() {
    if (!engineSound && !ownSound_) ownSound_ = Object().GetComponent<AudioSource>();
    AudioSource* sound = engineSound ? engineSound : ownSound_;
    if (!sound) return;
    sound->SetPitch(EnginePitch());
    sound->SetVolume(EngineVolume());
}

// Steering, spin and springs change only in a step; the chassis frame too,
// or with a move of the vehicle's object, which its version shows.
bool VehicleController::WheelsPosed(uint64_t step) {
    const btTransform& frame = vehicle_->getChassisWorldTransform();
    float now[12];
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) now[row * 3 + column] = frame.getBasis()[row][column];
    }
    for (int axis = 0; axis < 3; ++axis) now[9 + axis] = frame.getOrigin()[axis];
    uint64_t version = GetTransform().WorldVersion();
    bool same = step == posed_.step && version == posed_.chassisVersion && std::equal(now, now + 12, posed_.frame);
    for (const Wheel& wheel : wheels_) same = same && wheel.object->GetTransform().WorldVersion() == wheel.posedVersion;
    if (same) return true;
    posed_.step = step;
    posed_.chassisVersion = version;
    std::copy(now, now + 12, posed_.frame);
    return false;
}

void VehicleController::OnLateStep() {
    if (!vehicle_ || WheelsPosed(GetEngine().Module<Physics>().StepCount())) return;
    const Quaternion chassis = GetTransform().Rotation();
    // All front wheels turn alike; the rear ones roll only.
    const Quaternion steered = chassis * Quaternion::AngleAxis(steerAngle_, Vector3::Up());
    const btTransform& frame = vehicle_->getChassisWorldTransform();
    Quaternion roll;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        Wheel& wheel = wheels_[i];
        // The hub hangs the spring's present length below its top. (Bullet's
        // own wheel transform would also clear the wheels' ground contact.)
        const btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
        btVector3 hub = info.m_chassisConnectionPointCS + info.m_wheelDirectionCS * info.m_raycastInfo.m_suspensionLength;
        // Wheels of one size have rolled alike.
        if (i == 0 || !(wheel.spin == wheels_[i - 1].spin)) {
            roll = Quaternion::AngleAxis(wheel.spin * kRadiansToDegrees, Vector3::Right());
        }
        wheel.object->GetTransform().SetPose(FromBullet(frame * hub), (wheel.front ? steered : chassis) * roll);
    }
    // Posing a wheel moves none of the others, nor the vehicle.
    for (Wheel& wheel : wheels_) wheel.posedVersion = wheel.object->GetTransform().WorldVersion();
}

}  // namespace furrow
