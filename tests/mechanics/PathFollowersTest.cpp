/*
 * Checks how a follower walks and turns along a route, how a route collects its waypoints, and how
 * the player's nearness pauses a follower or switches a route off. Most tests build a small stage,
 * start it, run a set number of frames and compare the follower's pose, speed or waypoint index
 * with values worked out by hand or by a parallel calculation. Starting the stage already runs one
 * frame of zero length, which can pass a waypoint, so it matters whether a test sets its values
 * before or after the start. The last tests load scene files instead and check the faults
 * reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../physics/PhysicsProbe.h"
#include "../platform/TempProject.h"
#include "../presentation/Stage.h"
#include "mechanics/CheckPlayer.h"
#include "mechanics/EditorPath.h"
#include "mechanics/MovePathScript.h"
#include "platform/core/SceneFile.h"
#include "platform/presentation/Animator.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

constexpr float kTolerance = 1e-5f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// A route with its waypoints and one follower on it, with a trigger volume
// and an animator on the follower.
class RouteStage : public Stage {
public:
    // The points become children of the route, and path_objs is left empty here: the route fills
    // it from its active children when the stage starts. An empty list of points gives a route
    // without waypoints.
    explicit RouteStage(const std::vector<Vector3>& points, Vector3 start = {}, double fps = 60)
        : Stage({}, fps) {
        SceneObject& routeObject = Add("Route");
        for (size_t i = 0; i < points.size(); ++i) {
            routeObject.CreateChild("Point " + std::to_string(i)).GetTransform().SetPosition(points[i]);
        }
        route = &routeObject.AddComponent<EditorPath>();
        walker = &Add("Walker");
        walker->GetTransform().SetPosition(start);
        AddBox(*walker, {2, 2, 2}, true);
        animator = &walker->AddComponent<Animator>();
        animator->states = {"Walk"};
        follower = &walker->AddComponent<MovePathScript>();
        follower->PathFollow = route;
        follower->speed = 2;
    }

    // A kinematic body far away, to be moved into the follower's volume.
    SceneObject& AddVisitor(const std::string& tag) {
        // Parked at z = 500, well beyond the waypoints used with it, so it touches no trigger
        // volume until a test teleports it.
        SceneObject& visitor = Add("Visitor");
        visitor.SetTag(tag);
        visitor.GetTransform().SetPosition({0, 0, 500});
        AddBody(visitor, true, false);
        AddBox(visitor, {1, 1, 1});
        return visitor;
    }

    EditorPath* route = nullptr;
    SceneObject* walker = nullptr;
    Animator* animator = nullptr;
    MovePathScript* follower = nullptr;
};

// One row is a starting state and the state expected a single frame later. The waypoint fields are
// indexes into points, and gameSpeed is the engine's time scale.
struct MoveCase {
    const char* name;
    std::vector<Vector3> points;
    Vector3 start;
    float speed;
    int32_t startWaypoint;
    float gameSpeed;
    Vector3 position;  // after one frame of 1/60 s
    int32_t waypoint;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

// The rows pin down three rules. A waypoint counts as reached at a distance of 1 or less, measured
// before the move: 1 advances the index, 1.1 does not. A move is cut short at the waypoint: with
// 0.02 left and 1/30 to travel, the follower stops at 0.02. An index past the end is brought back
// to 0, whether it got there by passing the last waypoint or was set to 7 on a route of two.
const MoveCase kMoves[] = {
    // 2 units a second is 1/30 of a unit a frame.
    {"SpeedTwoMovesAThirtiethAFrame", {{10, 0, 0}}, {}, 2, 0, 1, {1.0f / 30, 0, 0}, 0},
    // Within reach at the start of the frame: the next waypoint is taken
    // although this frame still moved toward the old one.
    {"HalfAUnitAwayPassesTheWaypoint", {{0.5f, 0, 0}, {0.5f, 0, 10}}, {}, 2, 0, 1, {1.0f / 30, 0, 0}, 1},
    {"ExactlyAtReachPassesTheWaypoint", {{1, 0, 0}, {1, 0, 10}}, {}, 2, 0, 1, {1.0f / 30, 0, 0}, 1},
    {"JustBeyondReachKeepsTheWaypoint", {{1.1f, 0, 0}, {1, 0, 10}}, {}, 2, 0, 1, {1.0f / 30, 0, 0}, 0},
    // A waypoint nearer than a frame's travel is landed on, not overshot.
    {"EndsExactlyOnANearWaypoint", {{0.01f, 0, 0}, {5, 0, 0}}, {}, 2, 0, 1, {0.01f, 0, 0}, 1},
    {"AfterTheLastWaypointHeadsForTheFirst", {{0, 0, 10}, {0.02f, 0, 0}}, {}, 2, 1, 1, {0.02f, 0, 0}, 0},
    {"GameSpeedZeroMovesNothing", {{10, 0, 0}}, {}, 2, 0, 0, {}, 0},
    {"AnIndexOffTheRouteStartsOver", {{10, 0, 0}, {0, 0, 10}}, {}, 2, 7, 1, {1.0f / 30, 0, 0}, 0},
};

class FollowerMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(FollowerMoves, OneFrame) {
    const MoveCase& c = GetParam();
    RouteStage s(c.points, c.start);
    s.Start();  // the first frame takes no time
    // Set only after the start, because the opening frame may already pass a waypoint. In
    // HalfAUnitAwayPassesTheWaypoint the index would otherwise be 1 before the measured frame
    // began.
    s.follower->speed = c.speed;
    s.follower->currentWayPointID = c.startWaypoint;
    s.walker->GetTransform().SetPose(c.start, {});
    s.engine.SetTimeScale(c.gameSpeed);
    s.Frames(1);
    ExpectNear(s.walker->GetTransform().Position(), c.position);
    EXPECT_EQ(s.follower->currentWayPointID, c.waypoint);
}

INSTANTIATE_TEST_SUITE_P(Mechanics, FollowerMoves, ::testing::ValuesIn(kMoves),
                         CaseName());

TEST(Follower, PassesAtMostOneWaypointAFrame) {
    // Three waypoints on one spot: the follower stands on all of them.
    RouteStage s({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    // The opening frame already takes the first waypoint, so the index reads 1 here; the two
    // frames after it give 2 and then the wrap to 0.
    s.Start();
    EXPECT_EQ(s.follower->currentWayPointID, 1);
    s.Frames(1);
    EXPECT_EQ(s.follower->currentWayPointID, 2);
    s.Frames(1);
    EXPECT_EQ(s.follower->currentWayPointID, 0);
}

TEST(Follower, TurnsTowardItsWaypointByTheFrameShareOfItsTurningRate) {
    RouteStage s({{100, 0, 0}});
    // The opening frame takes no time and so turns nothing; the frame after it is the first to
    // turn, by 5/60 of 90 degrees, which is 7.5.
    s.Start();
    s.Frames(1);
    // Facing +z with the waypoint along +x: a twelfth of the quarter turn.
    EXPECT_NEAR(s.walker->GetTransform().Rotation().EulerAngles().y, 90.0f * 5 / 60, 1e-3);
    // Each frame leaves 11/12 of the remaining angle, so after 300 frames practically nothing of
    // it is left. The walk itself runs along +x and does not change the bearing.
    s.Seconds(5);
    EXPECT_NEAR(s.walker->GetTransform().Rotation().EulerAngles().y, 90.0f, 1e-2);
}

// Yaw is measured from +z toward +x: 90 faces +x, 180 faces -z and 270 faces -x. A follower put at
// x = 200 with its waypoint at x = 100 must therefore end at 270.
struct ReaimCase {
    const char* name;
    Vector3 waypointMovedTo;
    Vector3 followerPutAt;
    float yaw;  // faced in the end
};

void PrintTo(const ReaimCase& c, std::ostream* out) { *out << c.name; }

// A follower standing still and facing its waypoint turns anew when the
// waypoint or the follower itself is moved by something else.
const ReaimCase kReaims[] = {
    {"TheWaypointMoved", {0, 0, -100}, {}, 180},
    {"TheFollowerWasPutBeyondIt", {100, 0, 0}, {200, 0, 0}, 270},
    {"NothingMoved", {100, 0, 0}, {}, 90},
};

class FollowerReaims : public ::testing::TestWithParam<ReaimCase> {};

TEST_P(FollowerReaims, TowardWhereTheWaypointIsNow) {
    const ReaimCase& c = GetParam();
    RouteStage s({{100, 0, 0}});
    // Without walking, only the changes made below can alter the direction to the waypoint.
    s.follower->speed = 0;
    s.Start();
    s.Seconds(5);
    // The follower must have finished its first turn before anything is moved, or the second half
    // would not show that it turns anew.
    ASSERT_NEAR(s.walker->GetTransform().Rotation().EulerAngles().y, 90.0f, 1e-2);
    s.route->path_objs[0]->GetTransform().SetPosition(c.waypointMovedTo);
    s.walker->GetTransform().SetPosition(c.followerPutAt);
    s.Seconds(5);
    EXPECT_NEAR(s.walker->GetTransform().Rotation().EulerAngles().y, c.yaw, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Mechanics, FollowerReaims, ::testing::ValuesIn(kReaims), CaseName());

struct TurnCase {
    const char* name;
    Vector3 startEuler;  // the follower's rotation before it turns
    Vector3 waypoint;    // seen from the follower at the origin
    double fps;
};

void PrintTo(const TurnCase& c, std::ostream* out) { *out << c.name; }

// Turns of every kind, standing still, frame by frame against the rotation
// slerped again each frame from the last one. The last sliver of a turn,
// below what a float can tell apart, may be closed a frame sooner or later.
const TurnCase kTurns[] = {
    {"QuarterTurn", {}, {100, 0, 0}, 60},
    {"NearlyAbout", {0, 1, 0}, {0, 0, -100}, 60},
    // The rotation's quaternion lies on the far side of the aim's: the turn
    // still goes the short way, through 0.
    {"ShortWayThroughNorth", {0, 350, 0}, {17.6f, 0, 100}, 60},
    {"UpAndAcross", {0, 30, 0}, {-40, 60, 100}, 60},
    {"UndoesARoll", {0, 0, 40}, {0, 0, 100}, 60},
    {"BigFrameShares", {0, 200, 0}, {100, 0, 0}, 20},
    {"WholeTurnInAFrame", {10, 60, 0}, {0, 0, -100}, 4},
};

// The distance between two rotations as quaternions, either sign.
float Apart(Quaternion a, Quaternion b) {
    auto length = [](float x, float y, float z, float w) { return std::sqrt(x * x + y * y + z * z + w * w); };
    // A quaternion and its negative describe the same rotation, so the smaller distance counts:
    // for b = -a the difference has length 2 but the sum has length 0.
    return std::min(length(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w),
                    length(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w));
}

constexpr float kTurnTolerance = 1e-3f;

class FollowerTurns : public ::testing::TestWithParam<TurnCase> {};

// Runs the follower beside a reference rotation that is slerped by the same share once a frame,
// and compares the two after each frame, so a wrong path fails even if it ends at the right
// heading.
TEST_P(FollowerTurns, AsTheFramesSlerpsWould) {
    const TurnCase& c = GetParam();
    RouteStage s({c.waypoint}, {}, c.fps);
    s.follower->speed = 0;
    Quaternion expected = Quaternion::Euler(c.startEuler);
    s.walker->GetTransform().SetRotation(expected);
    s.Start();
    // The follower stays at the origin, so the waypoint's position is also the direction to it and
    // the aim holds for the whole run.
    Quaternion aimed = Quaternion::LookRotation(c.waypoint, Vector3::Up());
    // The share is 1/12 at 60 frames a second and 1/4 at 20. At 4 it would be 1.25, and the cap of
    // 1 makes the turn finish in one frame without going past the aim.
    float share = std::min(float(5 / c.fps), 1.0f);
    for (int frame = 1; frame <= 3 * c.fps; ++frame) {
        // Halfway something else turns it: the turn starts again from there.
        if (frame == int(c.fps)) {
            // Both rotations are replaced together, or the comparison would fail from here on. At
            // 60 frames a second this is frame 60 of 180, which leaves two seconds to reach the
            // aim again.
            expected = Quaternion::Euler({0, c.startEuler.y + 45, 0});
            s.walker->GetTransform().SetRotation(expected);
        }
        s.Frames(1);
        expected = Quaternion::Slerp(expected, aimed, share);
        ASSERT_LT(Apart(s.walker->GetTransform().Rotation(), expected), kTurnTolerance) << "frame " << frame;
    }
    EXPECT_LT(Apart(s.walker->GetTransform().Rotation(), aimed), kTurnTolerance);
}

INSTANTIATE_TEST_SUITE_P(Mechanics, FollowerTurns, ::testing::ValuesIn(kTurns), CaseName());

TEST(Follower, StandingOnItsWaypointKeepsItsHeading) {
    // The first waypoint is at the follower's own position, so it gives no direction to face; it
    // still counts as reached and the index moves on to 1.
    RouteStage s({{0, 0, 0}, {0, 0, 10}});
    s.walker->GetTransform().SetRotation(Quaternion::Euler({0, 30, 0}));
    s.Start();
    EXPECT_NEAR(s.walker->GetTransform().Rotation().EulerAngles().y, 30.0f, 1e-3);
    EXPECT_EQ(s.follower->currentWayPointID, 1);
}

TEST(Follower, WithoutARouteOrWaypointsStaysPut) {
    RouteStage s({});
    s.Start();
    ExpectNear(s.walker->GetTransform().Position(), {});
    // A missing route is a separate case from the route without waypoints checked above, and must
    // also leave the follower in place.
    s.follower->PathFollow = nullptr;
    s.Frames(2);
    ExpectNear(s.walker->GetTransform().Position(), {});
}

struct PauseCase {
    const char* tag;
    bool pauses;
};
void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.tag; }

class FollowerPauses : public ::testing::TestWithParam<PauseCase> {};

TEST_P(FollowerPauses, ForThePlayerOnlyAndGoesOnAtWalkingPace) {
    RouteStage s({{0, 0, 100}});
    SceneObject& visitor = s.AddVisitor(GetParam().tag);
    s.follower->speed = 3;
    s.Start();
    Vector3 at = s.walker->GetTransform().Position();
    TeleportBody(visitor, at, {});
    // The follower goes on walking until the overlap is noticed, but three frames at speed 3 cover
    // only 0.15, far too little to carry its volume off the visitor.
    s.Frames(3);
    if (!GetParam().pauses) {
        EXPECT_FLOAT_EQ(s.follower->speed, 3);
        EXPECT_TRUE(s.animator->IsEnabled());
        return;
    }
    EXPECT_FLOAT_EQ(s.follower->speed, 0);
    EXPECT_FALSE(s.animator->IsEnabled());
    // Taken after the pause began, not from the earlier position, since the follower may have
    // moved a little before it stopped.
    Vector3 stopped = s.walker->GetTransform().Position();
    s.Frames(10);
    ExpectNear(s.walker->GetTransform().Position(), stopped);

    TeleportBody(visitor, {0, 0, 500}, {});
    s.Frames(3);
    // The pause set the speed to 0, and the walk is expected to resume at this constant, not at a
    // remembered 3.
    EXPECT_FLOAT_EQ(s.follower->speed, MovePathScript::kResumeSpeed);
    EXPECT_TRUE(s.animator->IsEnabled());
    EXPECT_GT(s.walker->GetTransform().Position().z, stopped.z);
}

// PauseCase has no name field, so the tag names the test. GoogleTest needs these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Mechanics, FollowerPauses,
                         ::testing::Values(PauseCase{"Player", true}, PauseCase{"Untagged", false}),
                         [](const auto& test) { return std::string(test.param.tag); });

TEST(Route, WaypointsAreTheActiveSubtreeDepthFirst) {
    Stage s;
    SceneObject& route = s.Add("Route");
    SceneObject& a = route.CreateChild("A");
    SceneObject& a1 = a.CreateChild("A1");
    route.CreateChild("Off").SetActive(false);
    route.CreateChild("Off").CreateChild("Under off");  // a second "Off", active
    SceneObject& b = route.CreateChild("B");
    auto& path = route.AddComponent<EditorPath>();
    s.Start();
    // Five, not six: the inactive child is left out, while the active one of the same name is kept
    // with its own child. theArray below holds one more because it begins with the route itself.
    ASSERT_EQ(path.path_objs.size(), 5u);
    EXPECT_EQ(path.path_objs[0], &a);
    EXPECT_EQ(path.path_objs[1], &a1);
    EXPECT_EQ(path.path_objs[2]->Name(), "Off");
    EXPECT_EQ(path.path_objs[3]->Name(), "Under off");
    EXPECT_EQ(path.path_objs[4], &b);
    ASSERT_EQ(path.theArray.size(), 6u);
    EXPECT_EQ(path.theArray[0], &route);
}

TEST(Route, StoredWaypointsAreKeptInTheirOrder) {
    Stage s;
    SceneObject& route = s.Add("Route");
    SceneObject& a = route.CreateChild("A");
    SceneObject& b = route.CreateChild("B");
    auto& path = route.AddComponent<EditorPath>();
    // The reverse of the child order, so a list collected again from the children would show up as
    // a, b.
    path.path_objs = {&b, &a};
    s.Start();
    EXPECT_EQ(path.path_objs, (std::vector<SceneObject*>{&b, &a}));
}

TEST(Route, ThePlayerNearItsMarkerSwitchesTheRouteOffWithoutStoppingFollowers) {
    RouteStage s({{0, 0, 100}});
    // An active child added before the start also becomes a waypoint, after Point 0. The follower
    // is still heading for Point 0 at z = 100 in these few frames, so its z keeps growing.
    SceneObject& marker = s.route->Object().CreateChild("Marker");
    marker.GetTransform().SetPosition({50, 0, 0});
    AddBox(marker, {2, 2, 2}, true);
    marker.AddComponent<checkplayer>();
    SceneObject& visitor = s.AddVisitor("Player");
    s.Start();
    TeleportBody(visitor, {50, 0, 0}, {});
    s.Frames(3);
    EXPECT_FALSE(s.route->IsEnabled());
    // The route is already disabled here, so growth in z over the next frame shows that the
    // follower still uses its waypoints.
    float z = s.walker->GetTransform().Position().z;
    s.Frames(1);
    EXPECT_GT(s.walker->GetTransform().Position().z, z);
    TeleportBody(visitor, {0, 0, 500}, {});
    s.Frames(3);
    EXPECT_TRUE(s.route->IsEnabled());
}

// The objects text is one entry of the scene's object list, and fault is the beginning of the
// message expected for it.
struct SceneFaultCase {
    const char* name;
    const char* objects;
    const char* fault;
};

void PrintTo(const SceneFaultCase& c, std::ostream* out) { *out << c.name; }

const SceneFaultCase kSceneFaults[] = {
    {"RouteWithoutWaypoints", R"({"name": "Route", "components": [{"class": "EditorPath"}]})",
     "scenes/Test.json: /objects/0/components/0: EditorPath on Route has no waypoints"},
    {"FollowerWithoutRoute", R"({"name": "Walker", "components": [{"class": "MovePathScript", "speed": 2}]})",
     "scenes/Test.json: /objects/0/components/0: MovePathScript on Walker has no route: set PathFollow"},
    {"MarkerOutsideARoute", R"({"name": "Marker", "components": [{"class": "checkplayer"}]})",
     "scenes/Test.json: /objects/0/components/0: checkplayer on Marker needs a parent with an EditorPath"},
};

class AmbientSceneFaults : public ::testing::TestWithParam<SceneFaultCase> {};

TEST_P(AmbientSceneFaults, NameTheObject) {
    TempProject project;
    std::string text = std::string(R"({"objects": [)") + GetParam().objects + "]}";
    SceneLoadResult result = ReadSceneFile(project.Write("scenes/Test.json", text), project.Dir(), AssetCatalog{});
    EXPECT_EQ(result.scene, nullptr);
    // This must stop the test on failure, because the next line reads the first fault.
    ASSERT_EQ(result.faults.size(), 1u);
    // Only the beginning is compared, so a message may go on with further detail. A message
    // shorter than expected simply fails to match, as substr stops at the end of the string.
    EXPECT_EQ(result.faults[0].substr(0, std::string(GetParam().fault).size()), GetParam().fault) << result.faults[0];
}

INSTANTIATE_TEST_SUITE_P(Mechanics, AmbientSceneFaults, ::testing::ValuesIn(kSceneFaults),
                         CaseName());

TEST(Route, AWellFormedRouteAndFollowerLoad) {
    TempProject project;
    SceneLoadResult result = ReadSceneFile(project.Write("scenes/Test.json", R"({"objects": [
      {"name": "Route", "components": [{"class": "EditorPath"}], "children": [{"name": "P0"}, {"name": "P1"}]},
      {"name": "Walker", "components": [{"class": "MovePathScript", "PathFollow": "Route", "speed": 2}]}]})"),
                                           project.Dir(), AssetCatalog{});
    // The message after << is evaluated only when the check fails, so faults[0] is not read from
    // an empty list.
    EXPECT_TRUE(result.faults.empty()) << result.faults[0];
    EXPECT_NE(result.scene, nullptr);
}

}  // namespace
}  // namespace furrow::testing
