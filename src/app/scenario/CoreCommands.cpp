// The scenario commands that need only the engine core: scenes, time, the
// save store, objects and reflected fields.

#include <cmath>

#include "app/scenario/ScenarioRunner.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/EventList.h"
#include "platform/core/FieldCodec.h"
#include "platform/physics/Physics.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

using Words = std::vector<std::string>;

std::string Bool(bool value) { return value ? "true" : "false"; }

// A reflected field together with the instance that holds it. Both pointers are borrowed, and the
// commands use them at once, with no frame run in between.
struct FieldTarget {
    void* instance;
    const FieldInfo* field;
};

// Resolves the class and field before the path, so a misspelt field is reported even when the
// object is missing too. The class found there tells InstanceAt what to look for on the object.
FieldTarget FindField(ScenarioRunner& runner, const std::string& path, const std::string& classField) {
    ScenarioRunner::NamedField named = ScenarioRunner::FieldNamed(classField);
    return {runner.InstanceAt(path, *named.owner), named.field};
}

Engine& E(ScenarioRunner& runner) { return runner.GetEngine(); }

// Half a year of frames at 60 a second: far past any script, short of forever.
constexpr long kMaxFrames = 10'000'000;
// A hundred kilometres from the origin, far past every scene's ground.
constexpr double kMaxMetres = 100'000;

// Loads the first entry of the build list. The list is checked first so that an empty one gives a
// clear message, and one frame runs before the next script line.
const ScenarioCommandRegistration boot("boot", "", 0, 0, [](ScenarioRunner& runner, const Words&) {
    const auto& build = E(runner).Scenes().BuildList();
    if (build.empty()) throw ScenarioFailure("the build's scene list is empty");
    E(runner).Scenes().LoadScene(0);
    runner.RunFrames(1);
});

// When the load is refused no frame runs, and RunText turns the fault that was recorded into this
// line's failure.
const ScenarioCommandRegistration load("load", "SCENE", 1, 1, [](ScenarioRunner& runner, const Words& w) {
    if (!E(runner).Scenes().LoadScene(w[0])) return;  // the fault fails the line
    runner.RunFrames(1);
});

// A count of 0 is allowed and runs nothing. A fault during any frame ends the command there,
// without running the rest.
const ScenarioCommandRegistration frames("frames", "N", 1, 1, [](ScenarioRunner& runner, const Words& w) {
    runner.RunFrames(ScenarioRunner::IntegerIn(w[0], 0, kMaxFrames, "a frame count"));
});

// Runs whole frames until the chosen clock has moved on by the given seconds. The last frame may
// carry the clock past the target, and 0 seconds runs no frame.
void RunFor(ScenarioRunner& runner, const std::string& word, bool realTime) {
    double seconds = ScenarioRunner::NumberIn(word, 0, ScenarioRunner::kMaxWaitSeconds,
                              realTime ? "seconds of real time" : "seconds of game time");
    Engine& engine = E(runner);
    // At game speed 0 the game clock would never reach the target and the loop below would not
    // end. Waiting 0 seconds is still allowed, since it needs no time to pass.
    if (!realTime && seconds > 0 && engine.GetTime().timeScale == 0) {
        throw ScenarioFailure("game time does not pass at game speed 0; use realtime");
    }
    // Reads the engine's clock again at each call, because every frame moves it.
    auto now = [&] { return realTime ? engine.GetTime().realtime : engine.GetTime().time; };
    // The target is fixed once, from the clock at the start. The billionth of a second in the loop
    // absorbs rounding: a clock at 0.9999999999 with a target of 1 counts as there, where a plain
    // comparison would run one more frame.
    double target = now() + seconds;
    while (now() + 1e-9 < target) runner.RunFrames(1);
}

const ScenarioCommandRegistration wait("wait", "SECONDS", 1, 1,
                                       [](ScenarioRunner& runner, const Words& w) { RunFor(runner, w[0], false); });
// Measures the engine's real time instead of game time, so it is the one to use while the game
// speed is 0.
const ScenarioCommandRegistration realtime("realtime", "SECONDS", 1, 1,
                                           [](ScenarioRunner& runner, const Words& w) { RunFor(runner, w[0], true); });

// Only a VirtualClock has a rate to set. With any other clock the cast gives null and the line
// fails, rather than leaving the script to run on at a rate it did not ask for.
const ScenarioCommandRegistration fps("fps", "N", 1, 1, [](ScenarioRunner& runner, const Words& w) {
    double rate = ScenarioRunner::NumberIn(w[0], 1, 1000, "a frame rate");
    auto* clock = dynamic_cast<VirtualClock*>(&E(runner).Clock());
    if (!clock) throw ScenarioFailure("fps needs the headless clock");
    clock->SetFrameRate(rate);
});

// Speed 0 is accepted, and from then on "wait" refuses any time above 0; "frames" and "realtime"
// have no such check.
const ScenarioCommandRegistration speed("speed", "X", 1, 1, [](ScenarioRunner& runner, const Words& w) {
    double scale = ScenarioRunner::NumberIn(w[0], 0, 100, "a game speed");
    E(runner).SetTimeScale(static_cast<float>(scale));
});

// The range is that of an unsigned 32-bit number, so the cast keeps the seed exactly as written.
const ScenarioCommandRegistration seed("seed", "N", 1, 1, [](ScenarioRunner& runner, const Words& w) {
    E(runner).GetRandom().Seed(static_cast<uint32_t>(ScenarioRunner::IntegerIn(w[0], 0, UINT32_MAX, "a seed")));
});

// Checks the class, the operation and the number of words before it looks up the object, and reads
// the argument last. The operation is therefore invoked only when every part of the line makes
// sense.
const ScenarioCommandRegistration call("call", "PATH Class.Operation [ARG]", 2, 3, [](ScenarioRunner& runner, const Words& w) {
    // Splits at the last dot, so "A.B.Run" means the operation "Run" of the class "A.B".
    // FieldNamed splits at the first dot instead.
    size_t dot = w[1].rfind('.');
    if (dot == std::string::npos) throw ScenarioFailure("expected Class.Operation, found \"" + w[1] + "\"");
    std::string className = w[1].substr(0, dot), operationName = w[1].substr(dot + 1);
    const ClassInfo* info = ClassRegistry::Get().Find(className);
    if (!info) throw ScenarioFailure("unknown class \"" + className + "\"");
    const OperationInfo* operation = info->FindOperation(operationName);
    if (!operation) throw ScenarioFailure(className + " has no operation \"" + operationName + "\"");
    bool takesArgument = operation->argument != ArgumentKind::None;
    // Fails both ways: when an argument is missing and when one is given to an operation that
    // takes none.
    if (takesArgument != (w.size() == 3)) {
        throw ScenarioFailure(w[1] + " takes " + std::string(KindName(operation->argument)));
    }
    SceneObject& object = runner.ObjectAt(w[0]);
    // The operation's declared kind decides how the word is read. Without an argument an empty one
    // is passed.
    Argument argument = takesArgument ? runner.ArgumentFor(operation->argument, w[2]) : Argument{};
    // A false result is reported as the object having nothing of that class.
    if (!InvokeOperation(object, *info, *operation, argument)) {
        throw ScenarioFailure("\"" + object.Path() + "\" has no " + className);
    }
});

// Checks the range before the cast, so a value such as 3000000000 fails instead of being stored as
// another number.
const ScenarioCommandRegistration setInt("set-int", "KEY V", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    long value = ScenarioRunner::Integer(w[1]);
    if (value < INT32_MIN || value > INT32_MAX) throw ScenarioFailure("integer out of range: " + w[1]);
    E(runner).Store().SetInt(w[0], static_cast<int32_t>(value));
});
const ScenarioCommandRegistration setFloat("set-float", "KEY V", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    float value = 0;
    // ReadScriptWord returns the fault as text, and an empty text means success. A float refers to
    // no object, so no resolver is passed.
    if (std::string fault = ReadScriptWord(FieldTypeOf<float>(), w[1], &value, nullptr); !fault.empty()) {
        throw ScenarioFailure(fault);
    }
    E(runner).Store().SetFloat(w[0], value);
});
const ScenarioCommandRegistration setString("set-string", "KEY V", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    E(runner).Store().SetString(w[0], w[1]);
});

// Compares as doubles, which hold every 32-bit integer exactly, so a fraction such as 5.5 is read
// without complaint but can never match.
const ScenarioCommandRegistration expectInt("expect-int", "KEY V", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    int32_t found = E(runner).Store().GetInt(w[0]);
    if (found != ScenarioRunner::Number(w[1])) {
        throw ScenarioFailure("saved \"" + w[0] + "\": expected " + w[1] + ", found " + std::to_string(found));
    }
});
const ScenarioCommandRegistration expectFloat("expect-float", "KEY V", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    float found = E(runner).Store().GetFloat(w[0]);
    // The saved float is widened to double before the comparison: 0.1 comes back as about
    // 0.1000000015, which an exact test would reject. The tolerance is absolute, whatever the size
    // of the value.
    if (std::abs(found - ScenarioRunner::Number(w[1])) > 1e-6) {
        throw ScenarioFailure("saved \"" + w[0] + "\": expected " + w[1] + ", found " + std::to_string(found));
    }
});
const ScenarioCommandRegistration expectString("expect-string", "KEY V", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    std::string found = E(runner).Store().GetString(w[0]);
    if (found != w[1]) throw ScenarioFailure("saved \"" + w[0] + "\": expected \"" + w[1] + "\", found \"" + found + "\"");
});
// Both ends belong to the range: with 3 and 5, a saved 3 or 5 passes and 6 fails.
const ScenarioCommandRegistration expectIntIn("expect-int-in", "KEY LO HI", 3, 3, [](ScenarioRunner& runner, const Words& w) {
    int32_t found = E(runner).Store().GetInt(w[0]);
    if (found < ScenarioRunner::Number(w[1]) || found > ScenarioRunner::Number(w[2])) {
        throw ScenarioFailure("saved \"" + w[0] + "\": expected " + w[1] + ".." + w[2] + ", found " + std::to_string(found));
    }
});

// Asks whether the object is active in the scene as a whole, while expect-self below asks for the
// object's own flag. The flag word is read first, so a bad one is reported before the path is
// looked up.
const ScenarioCommandRegistration expectActive("expect-active", "PATH true|false", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    bool wanted = ScenarioRunner::Flag(w[1]);
    SceneObject& object = runner.ObjectAt(w[0]);
    if (object.ActiveInScene() != wanted) {
        throw ScenarioFailure("\"" + object.Path() + "\" active in the scene: expected " + Bool(wanted) + ", found " +
                              Bool(object.ActiveInScene()));
    }
});
const ScenarioCommandRegistration expectSelf("expect-self", "PATH true|false", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    bool wanted = ScenarioRunner::Flag(w[1]);
    SceneObject& object = runner.ObjectAt(w[0]);
    if (object.ActiveSelf() != wanted) {
        throw ScenarioFailure("\"" + object.Path() + "\" own active flag: expected " + Bool(wanted) + ", found " +
                              Bool(object.ActiveSelf()));
    }
});
// Sets the object's own flag and runs no frame, so the next line sees the state right after the
// switch.
const ScenarioCommandRegistration activate("activate", "PATH true|false", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    runner.ObjectAt(w[0]).SetActive(ScenarioRunner::Flag(w[1]));
});

const ScenarioCommandRegistration expectField("expect-field", "PATH Class.field VALUE", 3, 3, [](ScenarioRunner& runner, const Words& w) {
    FieldTarget target = FindField(runner, w[0], w[1]);
    // These two fields are to be matched as angles. The test is on the text the script wrote, so
    // it holds for exactly these two names.
    bool angles = w[1] == "Transform.rotation" || w[1] == "Transform.localRotation";
    const FieldType& type = *target.field->type;
    FieldValue value(target.instance, *target.field);
    // The expected word is read according to the field's type, and the resolver lets it name an
    // object by path.
    if (!ScriptTextMatches(type, value.Get(), w[2], angles, runner.Resolver())) {
        throw ScenarioFailure(w[0] + " " + w[1] + ": expected " + w[2] + ", found " + ScriptText(type, value.Get()));
    }
});
// The tolerance includes its edge: 10 within 0.5 accepts 10.5.
const ScenarioCommandRegistration expectNear("expect-near", "PATH Class.field VALUE TOL", 4, 4, [](ScenarioRunner& runner, const Words& w) {
    FieldTarget target = FindField(runner, w[0], w[1]);
    double wanted = ScenarioRunner::Number(w[2]), tolerance = ScenarioRunner::Number(w[3]);
    const FieldType& type = *target.field->type;
    FieldValue value(target.instance, *target.field);
    std::vector<double> found = NumbersOf(type, value.Get());
    // A field that breaks up into several numbers, such as a vector, has no single value to
    // compare and is refused.
    if (found.size() != 1) throw ScenarioFailure(w[1] + " is not a number");
    if (std::abs(found[0] - wanted) > tolerance) {
        throw ScenarioFailure(w[0] + " " + w[1] + ": expected " + w[2] + " within " + w[3] + ", found " +
                              ScriptText(type, value.Get()));
    }
});

const ScenarioCommandRegistration expectScene("expect-scene", "NAME", 1, 1, [](ScenarioRunner& runner, const Words& w) {
    Scene* current = E(runner).Scenes().Current();
    // With no current scene this text stands in for the name, so a script can expect it by writing
    // "(no scene)" in quotes.
    std::string found = current ? current->name : "(no scene)";
    if (found != w[0]) throw ScenarioFailure("scene: expected \"" + w[0] + "\", found \"" + found + "\"");
});

// Looks for the text anywhere inside any line of the engine's log, with case significant. Lines
// logged before the previous command count too.
const ScenarioCommandRegistration expectLog("expect-log", "TEXT", 1, 1, [](ScenarioRunner& runner, const Words& w) {
    for (const auto& line : E(runner).LogLines()) {
        if (line.find(w[0]) != std::string::npos) return;
    }
    const auto& lines = E(runner).LogLines();
    throw ScenarioFailure("no log line contains \"" + w[0] + "\"" +
                          (lines.empty() ? " (nothing was logged)" : "; the last is \"" + lines.back() + "\""));
});

// Counts through every loaded root and its tree. Components of derived classes count, while those
// switched off or on inactive objects do not. The total must match exactly.
const ScenarioCommandRegistration expectCount("expect-count", "Class N", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    const ClassInfo* info = ClassRegistry::Get().Find(w[0]);
    if (!info) throw ScenarioFailure("unknown class \"" + w[0] + "\"");
    long found = 0;
    for (SceneObject* root : E(runner).LoadedRoots()) {
        root->ForEachInTree([&](SceneObject& o) {
            // Each test yields true or false, which adds 1 or 0 to the count.
            for (const auto& c : o.Components()) found += c->Class().IsA(*info) && c->IsActiveAndEnabled();
        });
    }
    if (found != ScenarioRunner::Integer(w[1])) {
        throw ScenarioFailure("active " + w[0] + " components: expected " + w[1] + ", found " + std::to_string(found));
    }
});

const ScenarioCommandRegistration teleport("teleport", "PATH X Y Z [YAW]", 4, 5, [](ScenarioRunner& runner, const Words& w) {
    SceneObject& object = runner.ObjectAt(w[0]);
    // The limit applies to each axis on its own and is checked before the value is narrowed to
    // float.
    auto along = [](const std::string& word) { return static_cast<float>(ScenarioRunner::NumberIn(word, -kMaxMetres, kMaxMetres, "metres")); };
    Vector3 position{along(w[1]), along(w[2]), along(w[3])};
    // A given yaw replaces the whole rotation, with the other two angles set to 0. Without it the
    // object keeps the rotation it has now.
    Quaternion rotation = w.size() == 5
                              ? Quaternion::Euler({0, static_cast<float>(ScenarioRunner::NumberIn(w[4], -360, 360, "a yaw in degrees")), 0})
                              : object.GetTransform().Rotation();
    TeleportBody(object, position, rotation);
});

// Takes over the other object's position and rotation as they are at this moment; if the other
// moves later, the first does not follow.
const ScenarioCommandRegistration teleportTo("teleport-to", "PATH OTHER", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    SceneObject& object = runner.ObjectAt(w[0]);
    SceneObject& other = runner.ObjectAt(w[1]);
    TeleportBody(object, other.GetTransform().Position(), other.GetTransform().Rotation());
});

}  // namespace

}  // namespace furrow
