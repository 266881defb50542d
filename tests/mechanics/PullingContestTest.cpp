/*
 * Checks the two halves of a pulling contest: the force that drags the opponent along, and the
 * line that decides who has won. Throttle values are read straight from a curve, while the pull
 * itself acts on a body stepped by the physics engine. For the line, a small scene is built per
 * test, its objects are placed by hand along z, and listeners count wins and losses.
 */
#include <gtest/gtest.h>

#include <string>

#include "../CaseName.h"
#include "../physics/PhysicsProbe.h"
#include "mechanics/OpponentPull.h"
#include "mechanics/TochanLine.h"

namespace furrow::testing {
namespace {

struct ThrottleCase {
    float seconds;
    float throttle;
};
void PrintTo(const ThrottleCase& c, std::ostream* out) { *out << c.seconds << " s"; }

class OpponentThrottle : public ::testing::TestWithParam<ThrottleCase> {};

// Between two points the throttle runs linearly: at 1 s, halfway from 0.2 to 1, it is 0.6, and at
// 8 s, halfway from 1 to 0.5, it is 0.75. The cases at -1 s and 60 s lie outside the curve and get
// its first and last values.
TEST_P(OpponentThrottle, FollowsItsCurveInStraightLinesAndHoldsTheEnds) {
    OpponentPull pull;
    pull.throttleCurve = {{0, 0.2f}, {2, 1}, {6, 1}, {10, 0.5f}};
    EXPECT_NEAR(pull.ThrottleAt(GetParam().seconds), GetParam().throttle, 1e-5f) << GetParam().seconds << " s";
}

INSTANTIATE_TEST_SUITE_P(Mechanics, OpponentThrottle,
                         ::testing::Values(ThrottleCase{-1, 0.2f}, ThrottleCase{0, 0.2f}, ThrottleCase{1, 0.6f},
                                           ThrottleCase{2, 1}, ThrottleCase{4, 1}, ThrottleCase{8, 0.75f},
                                           ThrottleCase{10, 0.5f}, ThrottleCase{60, 0.5f}));

TEST(OpponentPull, AnEmptyCurveDoesNotPullAndValuesPastFullAreFull) {
    OpponentPull pull;
    EXPECT_EQ(pull.ThrottleAt(3), 0);
    // At 5 s the curve holds its last value, 3, which is then cut to 1.
    pull.throttleCurve = {{0, 0}, {1, 3}};
    EXPECT_EQ(pull.ThrottleAt(5), 1);
}

// A floating crate pulled along its forward axis, as the opponent is.
TEST(OpponentPull, PullsItsBodyForwardUntilStopped) {
    Engine engine;
    std::vector<std::unique_ptr<SceneObject>> roots;
    auto crate = ObjectAt("Opponent", {0, 1, 0});
    // Turned half round, so a pull along the world's +z instead of the crate's own forward would
    // move it the wrong way.
    crate->GetTransform().SetRotation(Quaternion::Euler({0, 180, 0}));
    AddBody(*crate, false, false, 1000);
    AddBox(*crate, {1, 1, 1});
    auto& pull = crate->AddComponent<OpponentPull>();
    // A force of 1000 on a mass of 1000 gives 1 m/s², which covers half a metre in the first
    // second.
    pull.pullForce = 1000;
    pull.throttleCurve = {{0, 1}};
    SceneObject& opponent = *crate;
    roots.push_back(std::move(crate));
    ActivatePhysicsScene(engine, std::move(roots));
    RunSteps(engine, 50);
    // One second at 1 m/s² from rest, facing -z.
    EXPECT_NEAR(opponent.GetTransform().Position().z, -0.5f, 0.05f);
    pull.Stop();
    // Read after Stop, because a pull still acting would add about 1 m/s over the next 50 steps.
    Vector3 speed = opponent.GetComponent<Rigidbody>()->Velocity();
    RunSteps(engine, 50);
    EXPECT_NEAR(opponent.GetComponent<Rigidbody>()->Velocity().z, speed.z, 1e-3f) << "no more pull once stopped";
    EXPECT_EQ(pull.Throttle(), 0);
}

// The line at the origin, its forward (+z) to the player's side; the player
// at z 4, the opponent at z -4, each moved by hand.
struct Contest {
    Engine engine;
    SceneObject* player = nullptr;
    SceneObject* opponent = nullptr;
    TochanLine* line = nullptr;
    int won = 0, lost = 0;

    Contest() {
        std::vector<std::unique_ptr<SceneObject>> roots;
        auto p = ObjectAt("Player", {0, 0, 4});
        auto o = ObjectAt("Opponent", {0, 0, -4});
        auto l = ObjectAt("Line", {0, 0, 0});
        line = &l->AddComponent<TochanLine>();
        line->Player = p.get();
        line->Opponent = o.get();
        line->margin = 0.5f;
        // The listeners hold this, so a Contest has to stay where it was built.
        line->WonEvent.AddListener([this] { ++won; });
        line->LostEvent.AddListener([this] { ++lost; });
        player = p.get();
        opponent = o.get();
        roots.push_back(std::move(p));
        roots.push_back(std::move(o));
        roots.push_back(std::move(l));
        ActivatePhysicsScene(engine, std::move(roots));
    }
    // Runs two steps after the move so that the line judges this placement before the next one.
    // The case that is lost before the opponent crosses depends on it.
    void Put(SceneObject& object, float z) {
        object.GetTransform().SetPosition({0, 0, z});
        RunSteps(engine, 2);
    }
};

struct LineCase {
    std::string name;
    float playerZ, opponentZ;
    int won, lost;
};
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class ContestLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ContestLine, TheFirstTractorAcrossDecides) {
    const LineCase& c = GetParam();
    Contest contest;
    contest.Put(*contest.player, c.playerZ);
    contest.Put(*contest.opponent, c.opponentZ);
    EXPECT_EQ(contest.won, c.won);
    EXPECT_EQ(contest.lost, c.lost);
}

// With the margin at 0.5, being 0.4 past the line decides nothing, while 0.6 past it does.
INSTANTIATE_TEST_SUITE_P(Mechanics, ContestLine,
                         ::testing::Values(LineCase{"NobodyAcross", 1, -1, 0, 0},
                                           LineCase{"OnTheLineWithinTheMargin", 4, 0.4f, 0, 0},
                                           LineCase{"PlayerOnTheLineWithinTheMargin", 0.4f, -4, 0, 0},
                                           LineCase{"OpponentDraggedAcross", 6, 0.6f, 1, 0},
                                           LineCase{"PlayerDraggedAcross", -0.6f, -8, 0, 1},
                                           // Lost first: the opponent crossing later wins nothing.
                                           LineCase{"LostThenOpponentAcross", -0.6f, 3, 0, 1}),
                         CaseName());

TEST(TochanLine, APairNotInTheSceneIsNotJudged) {
    Contest contest;
    contest.player->SetActive(false);
    // The opponent is well past the margin, yet with the player switched off no win may be
    // counted.
    contest.Put(*contest.opponent, 2);
    EXPECT_EQ(contest.won, 0);
    contest.player->SetActive(true);
    // Nobody has moved since: the win comes from positions the pair already held once both are in
    // the scene.
    RunSteps(contest.engine, 2);
    EXPECT_EQ(contest.won, 1);
}

}  // namespace
}  // namespace furrow::testing
