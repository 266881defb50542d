// The world pose an object keeps between reads must follow every change
// above it: a parent's or grandparent's move, turn or scale, and a move to
// another parent, or a tree built apart and then added.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/SceneObject.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The world pose worked out from the local poses alone, the long way up.
Pose Derived(const SceneObject& object) {
    const Transform& t = object.GetTransform();
    if (!object.Parent()) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    Pose above = Derived(*object.Parent());
    return {above.position + above.rotation * Vector3::Scale(above.scale, t.LocalPosition()),
            above.rotation * t.LocalRotation(), Vector3::Scale(above.scale, t.LocalScale())};
}

void ExpectSame(Vector3 a, Vector3 b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

// Root > Parent > Child > Leaf, and a second root Other > Holder.
struct Family {
    SceneObject root{"Root"};
    SceneObject other{"Other"};
    SceneObject* parent;
    SceneObject* child;
    SceneObject* leaf;
    SceneObject* holder;

    Family() {
        parent = &root.CreateChild("Parent");
        child = &parent->CreateChild("Child");
        leaf = &child->CreateChild("Leaf");
        holder = &other.CreateChild("Holder");
        root.GetTransform().SetLocalPosition({10, 0, 0});
        parent->GetTransform().SetLocalRotation(Quaternion::Euler({0, 90, 0}));
        child->GetTransform().SetLocalPosition({0, 1, 2});
        leaf->GetTransform().SetLocalPosition({1, 0, 0});
        other.GetTransform().SetLocalPosition({-5, 3, 7});
        holder->GetTransform().SetLocalRotation(Quaternion::Euler({30, 0, 0}));
    }
};

struct Change {
    std::string name;
    std::function<void(Family&)> apply;
};
void PrintTo(const Change& c, std::ostream* out) { *out << c.name; }

class KeptWorldPose : public ::testing::TestWithParam<Change> {};

TEST_P(KeptWorldPose, FollowsTheChange) {
    Family f;
    // Read everything first, so each pose is kept before the change.
    for (SceneObject* o : {f.parent, f.child, f.leaf, f.holder}) (void)o->GetTransform().WorldVersion();
    uint64_t leafVersion = f.leaf->GetTransform().WorldVersion();
    GetParam().apply(f);
    for (SceneObject* o : {f.parent, f.child, f.leaf}) {
        SCOPED_TRACE(o->Name());
        const Transform& t = o->GetTransform();
        Pose expected = Derived(*o);
        ExpectSame(t.Position(), expected.position);
        ExpectSame(t.LossyScale(), expected.scale);
        Quaternion r = t.Rotation();
        EXPECT_EQ(r.x, expected.rotation.x);
        EXPECT_EQ(r.y, expected.rotation.y);
        EXPECT_EQ(r.z, expected.rotation.z);
        EXPECT_EQ(r.w, expected.rotation.w);
    }
    EXPECT_NE(f.leaf->GetTransform().WorldVersion(), leafVersion);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, KeptWorldPose,
    ::testing::Values(
        Change{"RootMoved", [](Family& f) { f.root.GetTransform().SetLocalPosition({0, 4, -2}); }},
        Change{"ParentTurned", [](Family& f) { f.parent->GetTransform().SetLocalRotation(Quaternion::Euler({0, 45, 10})); }},
        Change{"RootScaled", [](Family& f) { f.root.GetTransform().SetLocalScale({2, 1, 0.5f}); }},
        Change{"ChildPlacedInTheWorld", [](Family& f) { f.child->GetTransform().SetPose({3, 3, 3}, Quaternion::Euler({0, 10, 0})); }},
        Change{"ChildMovedToAnotherParent", [](Family& f) { f.child->SetParent(*f.holder); }},
        Change{"ParentMovedThenTheOtherRootMoved",
               [](Family& f) {
                   f.child->SetParent(*f.holder);
                   (void)f.leaf->GetTransform().Position();
                   f.other.GetTransform().SetLocalPosition({1, 1, 1});
               }}),
    CaseName());

TEST(KeptWorldPose, ATreeBuiltApartTakesItsNewParentsPose) {
    Family f;
    auto loose = std::make_unique<SceneObject>("Loose");
    loose->GetTransform().SetLocalPosition({0, 0, 1});
    SceneObject& inner = loose->CreateChild("Inner");
    inner.GetTransform().SetLocalPosition({2, 0, 0});
    // Read while it is a root of its own.
    ExpectSame(inner.GetTransform().Position(), {2, 0, 1});
    f.leaf->AddChild(std::move(loose));
    ExpectSame(inner.GetTransform().Position(), Derived(inner).position);
    EXPECT_NE(inner.GetTransform().Position().x, 2);
}

}  // namespace
}  // namespace furrow::testing
