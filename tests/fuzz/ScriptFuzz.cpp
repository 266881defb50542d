// Any bytes as a scenario script, run line by line as `furrow play
// --headless --script` runs one, on the game's own data with a store in
// memory: a bad line is a failure message, never a crash or a hang. The
// dictionary (script.dict) holds the commands and the object paths and
// fields of the game's scripts, so inputs get past the line splitter into
// the commands. Each input has a budget of frames, and `screenshot` lines
// are left out: they would write files where the input says.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/scenario/ScenarioRunner.h"
#include "app/setup/GameSetup.h"
#include "platform/core/Engine.h"

namespace {

// Ten seconds of play at the scripts' 60 frames a second.
constexpr long kFrameBudget = 600;

bool Screenshot(const std::string& line) {
    try {
        const std::vector<std::string> words = furrow::SplitScenarioLine(line);
        return !words.empty() && words.front() == "screenshot";
    } catch (const std::exception&) {
        return false;  // the runner refuses the line itself
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string script;
    for (std::string line; std::getline(lines, line);) script += (Screenshot(line) ? "" : line) + "\n";

    furrow::Engine engine(furrow::EngineOptions{FURROW_SOURCE_DIR, {}, 5489u, true},
                          furrow::EngineSinks{[](const std::string&) {}, [](const std::string&) {}});
    furrow::PrepareGame(engine);
    engine.Scenes().ReadBuildList();
    std::ostringstream said;
    furrow::ScenarioRunner runner(engine, said);
    long frames = 0;
    runner.StopWhen([&frames] { return ++frames > kFrameBudget ? std::string("the input's frames are spent") : std::string(); });
    runner.RunText(script, "fuzz.scn");
    return 0;
}
