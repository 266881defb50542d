#include "app/run/HeadlessRun.h"

#include <fstream>
#include <iostream>

#include "app/autopilot/AutopilotRun.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/setup/GameSetup.h"
#include "app/setup/QuitSignals.h"
#include "platform/core/Engine.h"

namespace furrow {

namespace {

constexpr double kDefaultSeconds = 10;

// What the store said about the save folder (a file moved aside, one that
// cannot be written) leaves a run that plays on from defaults; every other
// fault of the start is one of the game's data, and fails the run as
// `furrow validate` fails it.
bool DataFaultedAtStart(Engine& engine) { return engine.Faults().size() > engine.Store().ReportCount(); }

}  // namespace

int RunHeadless(const PlayOptions& options) {
    if (options.autopilot) return RunAutopilot(options, *options.autopilot);
    CatchQuitSignals();
    std::ofstream trace;
    if (options.trace) {
        trace.open(*options.trace);
        if (!trace) {
            std::cerr << "furrow: cannot write the trace file " << options.trace->string() << "\n";
            return 1;
        }
    }
    const Time* clock = nullptr;  // none while the engine is being made: frame 0
    auto stamp = [&clock](const std::string& line) {
        uint64_t frame = clock ? clock->frameCount : 0;
        double time = clock ? clock->time : 0;
        return "[" + std::to_string(frame) + " " + std::to_string(time) + "s] " + line;
    };
    EngineSinks sinks = options.log->Sinks();
    sinks.log = [&, log = std::move(sinks.log)](const std::string& line) {
        log(line);
        if (trace) trace << stamp(line) << "\n";
    };
    sinks.fault = [&, fault = std::move(sinks.fault)](const std::string& message) {
        fault(message);
        if (trace) trace << stamp("fault: " + message) << "\n";
    };
    Engine engine(StartPlay(options, true), std::move(sinks));
    if (engine.Store().FolderInUse()) return 2;  // the store has said which folder
    clock = &engine.GetTime();
    Connection traceLoads = engine.Scenes().sceneLoaded.Connect([&](Scene& scene, const std::string& mode) {
        if (trace) trace << stamp("scene loaded: " + scene.name + " (" + mode + ")") << "\n";
    });
    PrepareGame(engine);
    if (!engine.Scenes().ReadBuildList() || DataFaultedAtStart(engine)) return 1;

    if (options.script) {
        ScenarioRunner runner(engine, std::cout);
        runner.StopWhen([] { return QuitSignal() ? StoppedBy(QuitSignal()) : std::string(); });
        int status = runner.Run(*options.script);
        return status != 0 && QuitSignal() ? 128 + QuitSignal() : status;
    }
    size_t faultsBefore = engine.Faults().size();
    if (engine.Scenes().BuildList().empty() || !engine.Scenes().LoadScene(0)) return 1;
    double seconds = options.seconds.value_or(kDefaultSeconds);
    do {
        engine.RunFrame();
        if (engine.Faults().size() > faultsBefore) return 1;
    } while (engine.GetTime().time + 1e-9 < seconds && !engine.QuitRequested() && !QuitSignal());
    if (int signal = QuitSignal()) {
        options.log->Write(LogLevel::Warning, StoppedBy(signal));
        return 128 + signal;
    }
    Scene* scene = engine.Scenes().Current();
    std::cout << "ran " << engine.GetTime().time << " s of game time in " << engine.GetTime().frameCount
              << " frames; scene \"" << (scene ? scene->name : "") << "\"\n";
    return 0;
}

}  // namespace furrow
