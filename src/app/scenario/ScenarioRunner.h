#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/Reflection.h"

namespace furrow {

class Engine;
class SceneObject;

// A failed expectation, or a line that cannot be carried out. The runner
// prints it after "FILE:LINE: ".
struct ScenarioFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs a scenario script against an engine, line by line.
class ScenarioRunner {
public:
    // `words` holds the command's words after the command itself, unquoted.
    using Command = std::function<void(ScenarioRunner& runner, const std::vector<std::string>& words)>;

    ScenarioRunner(Engine& engine, std::ostream& out);

    // 0 when the script ran to its end ("scenario passed"), 1 on the first
    // failure (printed as FILE:LINE: what was expected and found).
    int Run(const std::filesystem::path& script);
    int RunText(const std::string& text, const std::string& displayName);

    // Commands are added by the file that builds their service; one
    // registration object per command, at namespace scope:
    //   const ScenarioCommandRegistration drive("drive", "THROTTLE STEER BRAKE", 3, 3, [](auto& runner, auto& words) {...});
    static void Register(std::string name, std::string usage, size_t minWords, size_t maxWords, Command command);

    // Asked before every frame: a reason, once the script is to stop where it
    // is (the run was told to quit), fails the line with it.
    void StopWhen(std::function<std::string()> reason) { stopReason_ = std::move(reason); }

    Engine& GetEngine() { return engine_; }
    std::ostream& Out() { return out_; }

    // Helpers for commands; each throws ScenarioFailure with a clear message.
    SceneObject& ObjectAt(const std::string& path);
    // "Class.field" as scripts name fields; every component also has
    // "enabled", its switch, whether or not its class declares it.
    struct NamedField {
        const ClassInfo* owner;
        const FieldInfo* field;
    };
    static NamedField FieldNamed(const std::string& classField);
    // What the fields and operations of `info` apply to on the object at `path`.
    void* InstanceAt(const std::string& path, const ClassInfo& info);
    void RunFrames(long count);
    // Runs frames until `done` holds, at most `limitFrames` (a failure after that).
    void RunFramesUntil(const std::function<bool()>& done, long limitFrames, const std::string& what);
    static double Number(const std::string& word);
    static long Integer(const std::string& word);
    // A number of a command's within LO..HI (WHAT names what it is), so
    // that every run ends and every value fits where it goes.
    static double NumberIn(const std::string& word, double lo, double hi, const std::string& what);
    static long IntegerIn(const std::string& word, long lo, long hi, const std::string& what);
    // An hour of game or real time at the most in one command that waits.
    static constexpr double kMaxWaitSeconds = 3600;
    static bool Flag(const std::string& word);
    static Vector3 Vector(const std::string& word);  // "X,Y,Z"
    // An operation argument: number, true/false, string, or @PATH for an object.
    Argument ArgumentFor(ArgumentKind kind, const std::string& word);
    // Finds objects by the scenario language's paths, in this run's engine.
    ObjectResolver Resolver();

    // Per-run values that commands of other services keep (ads outcome...).
    std::map<std::string, std::string>& State() { return state_; }

private:
    struct Entry {
        std::string usage;
        size_t minWords, maxWords;
        Command command;
    };
    static std::map<std::string, Entry>& Commands();
    void RunLine(const std::vector<std::string>& words);

    Engine& engine_;
    std::ostream& out_;
    std::map<std::string, std::string> state_;
    std::function<std::string()> stopReason_;
};

struct ScenarioCommandRegistration {
    ScenarioCommandRegistration(std::string name, std::string usage, size_t minWords, size_t maxWords,
                                ScenarioRunner::Command command) {
        ScenarioRunner::Register(std::move(name), std::move(usage), minWords, maxWords, std::move(command));
    }
};

// Splits one script line into words: spaces separate, "#" at the start of a
// word starts a comment,
// double quotes hold spaces with \" and \\ escapes.
std::vector<std::string> SplitScenarioLine(const std::string& line);

}  // namespace furrow
