// The cost of a level's ambient life: a frame of a scene with a tractor
// driving about and a few hundred static objects, with and without 200
// route followers (each with its trigger volume, walking a four-point
// loop) and 50 animals (each a trigger volume with its model and call).
// The difference of the two is what the followers and animals cost a frame;
// rows with only the followers or only the animals show each one's share.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "mechanics/AnimalPres.h"
#include "mechanics/EditorPath.h"
#include "mechanics/MovePathScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/presentation/Animation.h"
#include "platform/presentation/Animator.h"

namespace {

using namespace furrow;

BoxCollider& AddBox(SceneObject& object, Vector3 size, bool trigger) {
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
}

// What a level holds beyond its furniture: the benchmark's argument.
enum Life { kNone, kFollowersAndAnimals, kFollowersOnly, kAnimalsOnly };

std::unique_ptr<Scene> BuildLevel(Life life) {
    auto scene = std::make_unique<Scene>();
    scene->name = "Level";
    auto add = [&](const std::string& name, Vector3 at) -> SceneObject& {
        scene->roots.push_back(std::make_unique<SceneObject>(name));
        scene->roots.back()->GetTransform().SetPosition(at);
        return *scene->roots.back();
    };
    SceneObject& ground = add("Ground", {0, -0.5f, 0});
    AddBox(ground, {1000, 1, 1000}, false);
    SceneObject& tractor = add("Tractor", {0, 1, 0});
    tractor.SetTag("Player");
    auto& body = tractor.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    AddBox(tractor, {2, 2, 4}, false);
    // The level's own furniture: the same in both scenes.
    for (int i = 0; i < 300; ++i) AddBox(add("Prop " + std::to_string(i), {float(i % 30) * 10, 1, float(i / 30) * 10}), {1, 2, 1}, true);
    bool followers = life == kFollowersAndAnimals || life == kFollowersOnly;
    bool animals = life == kFollowersAndAnimals || life == kAnimalsOnly;
    for (int r = 0; followers && r < 200; ++r) {
        float x = float(r % 20) * 12 - 120, z = float(r / 20) * 12 - 60;
        SceneObject& routeObject = add("Route " + std::to_string(r), {});
        for (Vector3 corner : {Vector3{0, 0, 0}, Vector3{6, 0, 0}, Vector3{6, 0, 6}, Vector3{0, 0, 6}}) {
            routeObject.CreateChild("Point").GetTransform().SetPosition({x + corner.x, 0, z + corner.z});
        }
        auto& route = routeObject.AddComponent<EditorPath>();
        SceneObject& walker = add("Walker " + std::to_string(r), {x, 0, z});
        AddBox(walker, {2, 2, 2}, true);
        walker.AddComponent<Animator>().states = {"Walk"};
        auto& follower = walker.AddComponent<MovePathScript>();
        follower.PathFollow = &route;
        follower.speed = 1.5f;
    }
    for (int a = 0; animals && a < 50; ++a) {
        SceneObject& pen = add("Animal " + std::to_string(a), {float(a % 10) * 20 - 100, 0, 80 + float(a / 10) * 20});
        AddBox(pen, {12, 3, 12}, true);
        SceneObject& model = pen.CreateChild("Model");
        model.AddComponent<Animation>().clips = {"idle1", "ramAttack"};
        auto& animal = pen.AddComponent<AnimalPres>();
        animal.animal = &model;
        animal.sound = &pen.AddComponent<AudioSource>();
    }
    return scene;
}

void BM_LevelFrame(benchmark::State& state) {
    Engine engine;
    engine.SetClock(std::make_unique<VirtualClock>(60));
    auto life = static_cast<Life>(state.range(0));
    engine.Scenes().Activate(BuildLevel(life));
    SceneObject* tractor = engine.LoadedRoots()[1];
    for (int i = 0; i < 60; ++i) engine.RunFrame();
    int frame = 0;
    for (auto _ : state) {
        // The tractor drives a wide loop through the walkers and the animals.
        float angle = float(frame++) * 0.005f;
        tractor->GetTransform().SetPosition({std::sin(angle) * 100, 1, std::cos(angle) * 100});
        engine.RunFrame();
    }
    const char* labels[] = {"without them", "200 followers, 50 animals", "200 followers only", "50 animals only"};
    state.SetLabel(labels[life]);
}

BENCHMARK(BM_LevelFrame)
    ->Arg(kNone)
    ->Arg(kFollowersAndAnimals)
    ->Arg(kFollowersOnly)
    ->Arg(kAnimalsOnly)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
