/*
 * Runs a scenario script line by line against the engine and stops at the first failure. Each line
 * is split into words, its first word is looked up in a shared table of commands, and the command
 * gets the rest once their number is checked. Commands drive the engine through the frame runners
 * here and read their words with the parsers here, which all report trouble by throwing
 * ScenarioFailure. RunText alone catches it and prints the script's name and line number. Faults
 * that the engine records by itself while a line runs fail that line in the same way.
 */
#include "app/scenario/ScenarioRunner.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/EventList.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/SceneObject.h"

namespace furrow {

// Splits at spaces and tabs, with double quotes keeping blanks inside a word. Quotes may open in
// mid-word, so a"b c"d is the single word "ab cd", and a bare pair of quotes is an empty word,
// which is why inWord is tracked apart from the text.
std::vector<std::string> SplitScenarioLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char ch = line[i];
        if (quoted) {
            // Only a quote or another backslash can be escaped, and only inside quotes. Any other
            // backslash stays as it is.
            if (ch == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (ch == '"') {
                quoted = false;
            } else {
                word += ch;
            }
            continue;
        }
        // "#" opens a comment at the start of a word only: "#4" inside a path names a child.
        if (ch == '#' && !inWord) break;
        // The carriage return counts as a blank, so a script with Windows line ends does not carry
        // it into its last word.
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            // The exchange moves the finished word out and leaves an empty one for the next.
            if (inWord) words.push_back(std::exchange(word, {}));
            inWord = false;
        } else if (ch == '"') {
            quoted = inWord = true;
        } else {
            word += ch;
            inWord = true;
        }
    }
    // A quoted word must close on its own line.
    if (quoted) throw ScenarioFailure("unterminated quoted word");
    if (inWord) words.push_back(word);
    return words;
}

// The table is built at its first use, so a registration made while the program's static objects
// are being set up finds it ready, whichever file is set up first.
std::map<std::string, ScenarioRunner::Entry>& ScenarioRunner::Commands() {
    static std::map<std::string, Entry> commands;
    return commands;
}

// Both limits are inclusive and count the words after the command's name. Registering a name again
// replaces the earlier entry.
void ScenarioRunner::Register(std::string name, std::string usage, size_t minWords, size_t maxWords, Command command) {
    Commands()[std::move(name)] = Entry{std::move(usage), minWords, maxWords, std::move(command)};
}

ScenarioRunner::ScenarioRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

int ScenarioRunner::Run(const std::filesystem::path& script) {
    std::ifstream in(script);
    if (!in) {
        out_ << script.string() << ": cannot be read\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    return RunText(text.str(), script.string());
}

// Returns 0 when every line passed and 1 at the first failure; the lines after it do not run.
int ScenarioRunner::RunText(const std::string& text, const std::string& displayName) {
    // A byte-order mark, as some editors write, is not part of the first line.
    std::istringstream lines(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number matches the one an
        // editor shows.
        ++number;
        try {
            std::vector<std::string> words = SplitScenarioLine(line);
            if (words.empty()) continue;
            // Catches faults from commands that run no frames. If 2 faults were there before and
            // the line adds 2 more, the one at index 2, the first new one, is reported. Faults
            // older than the line do not fail it.
            size_t faultsBefore = engine_.Faults().size();
            RunLine(words);
            if (engine_.Faults().size() > faultsBefore) throw ScenarioFailure(engine_.Faults()[faultsBefore]);
        } catch (const ScenarioFailure& failure) {
            out_ << displayName << ":" << number << ": " << failure.what() << "\n";
            return 1;
        }
    }
    out_ << "scenario passed\n";
    return 0;
}

// Needs at least one word, which RunText makes sure of by skipping empty lines.
void ScenarioRunner::RunLine(const std::vector<std::string>& words) {
    const std::string& name = words.front();
    auto it = Commands().find(name);
    if (it == Commands().end()) throw ScenarioFailure("unknown command \"" + name + "\"");
    std::vector<std::string> arguments(words.begin() + 1, words.end());
    const Entry& entry = it->second;
    if (arguments.size() < entry.minWords || arguments.size() > entry.maxWords) {
        throw ScenarioFailure("usage: " + name + (entry.usage.empty() ? "" : " " + entry.usage));
    }
    entry.command(*this, arguments);
}

// Gives a live object or throws, so callers need no null check.
SceneObject& ScenarioRunner::ObjectAt(const std::string& path) {
    std::string error;
    SceneObject* object = ResolveObjectPath(engine_, path, &error);
    if (!object) throw ScenarioFailure("no object at \"" + path + "\": " + error);
    return *object;
}

namespace {

// A field entry for the on/off switch of components, which works through IsEnabled and SetEnabled
// instead of a plain member. It casts its instance to Component, so it must be used for component
// classes only, as FieldNamed does. It is static because FieldNamed hands out its address.
const FieldInfo& EnabledSwitch() {
    static const FieldInfo field{
        "enabled", &FieldTypeOf<bool>(), nullptr,
        [](void* instance, void* out) { *static_cast<bool*>(out) = static_cast<Component*>(instance)->IsEnabled(); },
        [](void* instance, const void* in) {
            static_cast<Component*>(instance)->SetEnabled(*static_cast<const bool*>(in));
        }};
    return field;
}

}  // namespace

ScenarioRunner::NamedField ScenarioRunner::FieldNamed(const std::string& classField) {
    // Splits at the first dot, so all that follows it is taken as the field's name.
    size_t dot = classField.find('.');
    if (dot == std::string::npos) throw ScenarioFailure("expected Class.field, found \"" + classField + "\"");
    std::string className = classField.substr(0, dot), fieldName = classField.substr(dot + 1);
    const ClassInfo* info = ClassRegistry::Get().Find(className);
    if (!info) throw ScenarioFailure("unknown class \"" + className + "\"");
    const FieldInfo* field = info->FindField(fieldName);
    // A field that the class itself declares as "enabled" comes first; the shared switch is used
    // only when there is none.
    if (!field && fieldName == "enabled" && info->isComponent) field = &EnabledSwitch();
    if (!field) throw ScenarioFailure(className + " has no field \"" + fieldName + "\"");
    // The owner is the class the script named, and InstanceAt then looks for that class on the
    // object.
    return {info, field};
}

void* ScenarioRunner::InstanceAt(const std::string& path, const ClassInfo& info) {
    SceneObject& object = ObjectAt(path);
    void* instance = InstanceOn(object, info);
    if (!instance) throw ScenarioFailure("\"" + object.Path() + "\" has no " + info.name);
    return instance;
}

// Runs up to count frames, none for 0 or less. The stop reason, if one is set, is asked before
// each frame, and any text it returns ends the scenario.
void ScenarioRunner::RunFrames(long count) {
    for (long i = 0; i < count; ++i) {
        if (stopReason_) {
            if (std::string reason = stopReason_(); !reason.empty()) throw ScenarioFailure(reason);
        }
        // Checked after each frame, so a long run ends at the frame that raised the fault instead
        // of carrying on to the end.
        size_t faultsBefore = engine_.Faults().size();
        engine_.RunFrame();
        if (engine_.Faults().size() > faultsBefore) throw ScenarioFailure(engine_.Faults()[faultsBefore]);
    }
}

// The condition is tested before the first frame, so one that already holds runs none. With a
// limit of 10, at most 10 frames run, and the condition is tested once more after the tenth.
void ScenarioRunner::RunFramesUntil(const std::function<bool()>& done, long limitFrames, const std::string& what) {
    for (long i = 0; !done(); ++i) {
        if (i >= limitFrames) throw ScenarioFailure(what);
        RunFrames(1);
    }
}

double ScenarioRunner::Number(const std::string& word) {
    double value = 0;
    if (!ParseScriptNumber(word, value)) throw ScenarioFailure("expected a number, found \"" + word + "\"");
    return value;
}

long ScenarioRunner::Integer(const std::string& word) {
    long value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up: "12x" stops at the x and fails. A number too big for a long
    // fails with the same message.
    if (error != std::errc() || end != word.data() + word.size()) {
        throw ScenarioFailure("expected an integer, found \"" + word + "\"");
    }
    return value;
}

// Both bounds are allowed values. The what text names the quantity in the message.
double ScenarioRunner::NumberIn(const std::string& word, double lo, double hi, const std::string& what) {
    double value = Number(word);
    if (value < lo || value > hi) {
        // The bounds are turned into floats because ScriptText is given them as float fields.
        float bounds[] = {static_cast<float>(lo), static_cast<float>(hi)};
        throw ScenarioFailure("expected " + what + " from " + ScriptText(FieldTypeOf<float>(), &bounds[0]) + " to " +
                              ScriptText(FieldTypeOf<float>(), &bounds[1]) + ", found " + word);
    }
    return value;
}

long ScenarioRunner::IntegerIn(const std::string& word, long lo, long hi, const std::string& what) {
    long value = Integer(word);
    if (value < lo || value > hi) {
        throw ScenarioFailure("expected " + what + " from " + std::to_string(lo) + " to " + std::to_string(hi) +
                              ", found " + word);
    }
    return value;
}

namespace {

// A script word as a value of T; a failure when it does not read as one.
template <class T>
T WordAs(const std::string& word) {
    T value{};
    // No resolver is passed, so T must be a type that refers to no object, as bool and Vector3 are
    // here.
    std::string fault = ReadScriptWord(FieldTypeOf<T>(), word, &value, nullptr);
    if (!fault.empty()) throw ScenarioFailure(fault);
    return value;
}

}  // namespace

bool ScenarioRunner::Flag(const std::string& word) { return WordAs<bool>(word); }

Vector3 ScenarioRunner::Vector(const std::string& word) { return WordAs<Vector3>(word); }

// The function returned holds on to this runner, so it must not be used after the runner is gone.
ObjectResolver ScenarioRunner::Resolver() {
    return [this](const std::string& path, std::string* error) { return ResolveObjectPath(engine_, path, error); };
}

// The resolver is passed along so that an argument can name an object in the scene by its path.
Argument ScenarioRunner::ArgumentFor(ArgumentKind kind, const std::string& word) {
    Argument argument;
    std::string fault = ReadScriptArgument(kind, word, argument, Resolver());
    if (!fault.empty()) throw ScenarioFailure(fault);
    return argument;
}

}  // namespace furrow
