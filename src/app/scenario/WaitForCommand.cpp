// The scenario command that waits for something to happen in the game:
// wait-for PATH Class.field VALUE SECONDS runs frames until the field reads
// VALUE (compared as expect-field compares), and fails once SECONDS of game
// time have passed without it. Lines after it then start in the very frame
// it happened, so timings measured from a game event are exact.

#include "app/scenario/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"

namespace furrow {

namespace {

using Words = std::vector<std::string>;

const ScenarioCommandRegistration waitFor(
    "wait-for", "PATH Class.field VALUE SECONDS", 4, 4, [](ScenarioRunner& runner, const Words& w) {
        ScenarioRunner::NamedField named = ScenarioRunner::FieldNamed(w[1]);
        double seconds = ScenarioRunner::NumberIn(w[3], 0, ScenarioRunner::kMaxWaitSeconds, "seconds of game time");

        Engine& engine = runner.GetEngine();
        const double deadline = engine.GetTime().time + seconds;
        const FieldType& type = *named.field->type;
        const ObjectResolver resolve = runner.Resolver();
        auto reads = [&](std::string* found) {
            // Looked up again every frame: the object may come and go.
            FieldValue value(runner.InstanceAt(w[0], *named.owner), *named.field);
            if (found) *found = ScriptText(type, value.Get());
            return ScriptTextMatches(type, value.Get(), w[2], false, resolve);
        };
        while (!reads(nullptr)) {
            if (engine.GetTime().time >= deadline) {
                std::string found;
                reads(&found);
                throw ScenarioFailure(w[0] + " " + w[1] + ": expected " + w[2] + " within " + w[3] +
                                      " s, found " + found);
            }
            runner.RunFrames(1);
        }
    });

}  // namespace

}  // namespace furrow
