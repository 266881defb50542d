/*
 * Runs the game without a window, either under a scenario script or for a stretch of game time.
 * The play options become engine options, and the engine built from them gets sinks that copy
 * logs, faults and scene loads to the console or a trace. Setup and the build list follow, and
 * then one of the two kinds of run decides the exit status.
 */
#include "app/HeadlessRun.h"

#include <fstream>
#include <iostream>

#include "app/GameSetup.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Engine.h"

namespace furrow {

namespace {

constexpr double kDefaultSeconds = 10;

}  // namespace

void ClearSaveStore(const std::filesystem::path& saveDir) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(saveDir / (std::string("store.db") + suffix), ignored);
    }
}

EngineOptions StartPlay(const PlayOptions& options, bool headless) {
    // This has to come before an Engine is built from the returned options, because the engine
    // opens the store as it is constructed.
    if (options.fresh) ClearSaveStore(options.saveDir);
    EngineOptions engineOptions;
    engineOptions.projectDir = options.projectDir;
    engineOptions.saveDir = options.saveDir;
    engineOptions.headless = headless;
    if (options.seed) engineOptions.seed = *options.seed;
    return engineOptions;
}

int RunHeadless(const PlayOptions& options) {
    Engine engine(StartPlay(options, true));

    std::ofstream trace;
    if (options.trace) {
        trace.open(*options.trace);
        if (!trace) {
            std::cerr << "furrow: cannot write the trace file " << options.trace->string() << "\n";
            return 1;
        }
    }
    // Reads the clock at each call, so a line logged at frame 60 and time 1 starts with "[60
    // 1.000000s]".
    auto stamp = [&engine](const std::string& line) {
        return "[" + std::to_string(engine.GetTime().frameCount) + " " + std::to_string(engine.GetTime().time) + "s] " + line;
    };
    engine.logSink = [&](const std::string& line) {
        std::cout << line << "\n";
        if (trace) trace << stamp(line) << "\n";
    };
    // The store was opened with the engine, before these sinks: what it
    // reported then is already on the console and joins the trace here.
    if (trace)
        for (const std::string& message : engine.Faults()) trace << stamp("fault: " + message) << "\n";
    engine.faultSink = [&](const std::string& message) {
        std::cerr << "furrow: " << message << "\n";
        if (trace) trace << stamp("fault: " + message) << "\n";
    };
    Connection traceLoads = engine.Scenes().sceneLoaded.Connect([&](Scene& scene, const std::string& mode) {
        if (trace) trace << stamp("scene loaded: " + scene.name + " (" + mode + ")") << "\n";
    });
    PrepareGame(engine);
    if (!engine.Scenes().ReadBuildList()) return 1;

    if (options.script) {
        ScenarioRunner runner(engine, std::cout);
        return runner.Run(*options.script);
    }
    // Counted after setup, so earlier faults do not fail the run, while one raised by loading the
    // first scene does.
    size_t faultsBefore = engine.Faults().size();
    if (engine.Scenes().BuildList().empty() || !engine.Scenes().LoadScene(0)) return 1;
    double seconds = options.seconds.value_or(kDefaultSeconds);
    // At least one frame runs, even for 0 seconds. The 1e-9 absorbs rounding in the summed time:
    // 9.9999999999 counts as 10 and no extra frame follows.
    do {
        engine.RunFrame();
        if (engine.Faults().size() > faultsBefore) return 1;
    } while (engine.GetTime().time + 1e-9 < seconds && !engine.QuitRequested());
    Scene* scene = engine.Scenes().Current();
    std::cout << "ran " << engine.GetTime().time << " s of game time in " << engine.GetTime().frameCount
              << " frames; scene \"" << (scene ? scene->name : "") << "\"\n";
    return 0;
}

}  // namespace furrow
