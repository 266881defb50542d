/*
 * Runs a VehicleCamera inside a live engine scene and checks where it ends up. Each test sets the
 * camera's public fields, lets frames or seconds pass, then compares its transform with a
 * hand-worked position or with the camera's own DesiredPosition. The scene holds the fixture's
 * tractor plus a harvester turned a quarter way round, which gives a second target with different
 * axes.
 */
#include <gtest/gtest.h>

#include "TractorFixture.h"
#include "platform/vehicle/VehicleCamera.h"

namespace furrow::testing {
namespace {

// The harvester is turned before the camera is added, because roots.back() means whichever object
// was pushed last.
std::vector<std::unique_ptr<SceneObject>> HarvesterAndCamera() {
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(MakeTractor("Harvester", {30, 0, 0}));
    roots.back()->GetTransform().SetRotation(Quaternion::Euler({0, 90, 0}));
    roots.push_back(std::make_unique<SceneObject>("VehicleCam"));
    roots.back()->AddComponent<VehicleCamera>();
    return roots;
}

struct CameraWorld : TractorWorld {
    VehicleCamera* camera;
    SceneObject* harvester;

    // The base class takes the extra roots and activates the scene first, so the lookups by name
    // in the body find live objects. The pointers are borrowed from that scene.
    CameraWorld() : TractorWorld({}, HarvesterAndCamera()) {
        harvester = engine.Scenes().Current()->FindRoot("Harvester");
        camera = engine.Scenes().Current()->FindRoot("VehicleCam")->GetComponent<VehicleCamera>();
        camera->target = &Vehicle();
    }
    Vector3 CameraAt() { return camera->GetTransform().Position(); }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Behind the tractor, which faces +z: TPSDistance back, TPSHeight up.
TEST(VehicleCamera, SitsAtTheSetHeightAndDistanceBehindItsTarget) {
    CameraWorld w;
    w.camera->TPSHeight = 4;
    w.camera->TPSDistance = 14;
    w.camera->TPSPitch = 16;
    w.Seconds(3);
    Vector3 tractor = w.tractor->GetTransform().Position();
    ExpectNear(w.CameraAt(), tractor + Vector3{0, 4, -14}, 0.01f);
    EXPECT_NEAR(w.camera->GetTransform().Rotation().EulerAngles().x, 16, 0.5f);
}

TEST(VehicleCamera, TheOffsetMovesThePivotInTheVehiclesFrame) {
    CameraWorld w;
    w.camera->target = w.harvester->GetComponent<VehicleController>();
    w.camera->TPSHeight = 3;
    w.camera->TPSDistance = 10.4f;
    w.camera->TPSOffset = {0.8f, 0, 0.35f};
    w.Seconds(3);
    // The harvester faces +x: its right is -z, its back is -x.
    Vector3 harvester = w.harvester->GetTransform().Position();
    // In the harvester's frame 0.8 right becomes z -0.8, and 0.35 forward less 10.4 back becomes x
    // -10.05.
    ExpectNear(w.CameraAt(), harvester + Vector3{0.35f - 10.4f, 3, -0.8f}, 0.02f);
}

TEST(VehicleCamera, FollowsSmoothlyButTakesANewTargetAtOnce) {
    CameraWorld w;
    w.Seconds(1);
    w.Hold(1, 0, 0);
    w.Seconds(4);
    Vector3 wanted = w.camera->DesiredPosition();
    EXPECT_GT(Vector3::Distance(w.CameraAt(), wanted), 0.2f) << "a moving tractor leaves the camera lagging";
    w.camera->target = w.harvester->GetComponent<VehicleController>();
    // One frame is enough for a new target; smoothing across the gap to the harvester would leave
    // the camera far short.
    w.engine.RunFrame();
    ExpectNear(w.CameraAt(), w.camera->DesiredPosition(), 1e-4f);
}

TEST(VehicleCamera, ChangeCameraCyclesBehindCabAndTop) {
    CameraWorld w;
    w.Seconds(1);
    std::vector<int32_t> views;
    // Starting from behind, the fourth change shows that the cycle wraps round to the cab.
    for (int i = 0; i < 4; ++i) {
        w.camera->ChangeCamera();
        w.engine.RunFrame();
        views.push_back(w.camera->CurrentView());
        ExpectNear(w.CameraAt(), w.camera->DesiredPosition(), 1e-4f);
    }
    EXPECT_EQ(views, (std::vector<int32_t>{VehicleCamera::kCab, VehicleCamera::kTop, VehicleCamera::kBehind,
                                           VehicleCamera::kCab}));
    ExpectNear(w.CameraAt(), w.tractor->GetTransform().TransformPoint(w.camera->cabOffset), 1e-4f);
}

TEST(VehicleCamera, AnUnknownViewIsReported) {
    CameraWorld w;
    // A refused view is reported as a fault and leaves the current view as it was.
    w.camera->SetView(5);
    ASSERT_EQ(w.engine.Faults().size(), 1u);
    EXPECT_EQ(w.engine.Faults()[0], "VehicleCamera on \"VehicleCam\": view must be 0 (behind), 1 (cab) or 2 (top), found 5");
    EXPECT_EQ(w.camera->CurrentView(), VehicleCamera::kBehind);
}

}  // namespace
}  // namespace furrow::testing
