#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace furrow {

class AudioSource;
class Rigidbody;
class SceneObject;

// A wheeled vehicle on Bullet's raycast vehicle, on an object with a
// Rigidbody: four or more wheels on springs, an engine that drives the rear
// wheels (or all four), brakes and steering on the front wheels. The
// controls (-1 to 1) come from what the driving canvas or a script holds
// plus the keys bound to the driving actions (by default "w"/"up" throttle,
// "s"/"down" brake and reverse, "a"/"left" and "d"/"right" steering,
// "space" brake).
//
// Speeds are in km/h. The engine holds `maxspeed` exactly: its force tapers
// to what the vehicle's rolling resistance, air drag and slope take as the
// speed closes in. Standing with no throttle, the vehicle holds itself on
// its brakes; a vehicle whose body is kinematic holds still.
//
// Each wheel object's starting local position is its hub with the spring at
// rest; the controller then poses the wheel objects (spring travel, steering
// and spin) as the vehicle drives.
class VehicleController : public Component {
public:
    VehicleController();
    ~VehicleController() override;

    float maxspeed = 40;
    float maxReverseSpeed = 10;
    bool canControl = true;

    // The engine sound: pitch and volume follow the engine's revolutions.
    float minEnginePitch = 0.5f;
    float maxEnginePitch = 1.5f;
    float minEngineVolume = 0.05f;
    float maxEngineVolume = 0.5f;
    float idleEngineVolume = 0.5f;
    AudioSource* engineSound = nullptr;  // null: the audio source on the vehicle's object

    // Drive and brakes, in newtons for the whole vehicle.
    float engineForce = 9000;
    float brakeForce = 30000;
    bool fourWheelDrive = false;
    float maxSteerAngle = 35;  // degrees
    float steerSpeed = 90;     // degrees a second
    float rollingResistance = 0.03f;
    float airDrag = 3;  // newtons per (m/s)²

    std::vector<SceneObject*> frontWheels;
    std::vector<SceneObject*> rearWheels;
    float frontWheelRadius = 0.45f;
    float rearWheelRadius = 0.75f;
    float suspensionRestLength = 0.3f;
    // Spring and damper rates per unit of the vehicle's mass, as Bullet counts them.
    float suspensionStiffness = 30;
    float suspensionCompression = 4;
    float suspensionRelaxation = 5;
    float maxSuspensionForce = 80000;  // newtons per wheel
    float wheelFriction = 1.5f;
    float rollInfluence = 0.05f;
    // The centre-of-mass marker: the body's centre of mass follows it.
    SceneObject* COM = nullptr;

    // Speed over the ground in km/h (all of it while in the air).
    float Speed() const;
    // Speed over the ground along the vehicle's forward axis, in m/s
    // (negative backing up).
    float ForwardSpeed() const;
    float Throttle() const { return throttle_; }
    float Steer() const { return steer_; }
    float BrakeInput() const { return brake_; }
    // The engine's revolutions from idle (0) to the top (1).
    float EngineRevs() const { return revs_; }
    float EnginePitch() const;
    float EngineVolume() const;
    // Degrees the front wheels are turned (positive to the right).
    float SteerAngle() const { return steerAngle_; }
    int WheelCount() const;
    int WheelsOnGround() const;

protected:
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnLateStep() override;

private:
    struct Wheel {
        SceneObject* object;
        Vector3 hub;  // at rest, in the vehicle object's space
        bool front;
        float spin = 0;  // radians rolled
        uint64_t posedVersion = 0;  // its object's world version once posed
    };
    // What the wheels were last posed from: while no step ran and nothing
    // moved the vehicle or a wheel, the poses stand.
    struct Posed {
        uint64_t step = UINT64_MAX;
        uint64_t chassisVersion = 0;
        float frame[12] = {};  // Bullet's chassis frame: its basis rows and origin
    };

    // How the body moves as a physics step begins.
    struct Motion {
        Vector3 ground;    // GroundNormal()
        Vector3 heading;   // the body's forward axis
        Vector3 velocity;  // along the ground
    };

    // The body on this object (looked up until there is one).
    Rigidbody* Body() const;
    bool EnsureVehicle(Rigidbody& body);
    void TearDown();
    void ReadControls(bool kinematic);
    void Drive(Rigidbody& body, const Motion& motion);
    void FollowCenterOfMass(Rigidbody& body);
    void HoldAwake(Rigidbody& body);
    void PlaceWheelConnections(const Rigidbody& body);
    // Whether the wheels stand as last posed; if not, records what they are posed from now.
    bool WheelsPosed(uint64_t step);
    void ReportOnce(const std::string& message);
    // The mean normal of the ground under the wheels that touch it, or zero.
    Vector3 GroundNormal() const;
    Vector3 GroundVelocity() const;
    // The velocity without its part across the ground.
    static Vector3 AlongGround(Vector3 velocity, Vector3 ground);

    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<Wheel> wheels_;
    Posed posed_;
    Vector3 placedCenterOfMass_;
    float throttle_ = 0, steer_ = 0, brake_ = 0;
    float steerAngle_ = 0;
    float revs_ = 0;
    bool reported_ = false;
    bool heldAwake_ = false;  // the body is kept from sleeping
    mutable Rigidbody* body_ = nullptr;
    AudioSource* ownSound_ = nullptr;
    // GroundNormal() as the wheels last cast; set again once they cast anew.
    mutable Vector3 groundNormal_;
    mutable bool wheelsCast_ = true;  // the object's own, looked up until found
};

}  // namespace furrow
