/*
 * Turns JSON text or a JSON file into a parsed document or one fault message that says where the
 * trouble is. ReadJsonFile checks the file's kind and size, loads its bytes and hands them to
 * ParseJsonText, which runs the parser with a ParseGuard as callback. The guard keeps a stack of
 * open containers, from which the JSON pointers in faults are built. DataPathFault stands apart:
 * it judges a written path and parses nothing.
 */
#include "platform/core/JsonFile.h"

#include <fstream>
#include <sstream>
#include <unordered_set>
#include <vector>

namespace furrow {

namespace {

using Json = nlohmann::json;

// A fault found while parsing, at a JSON pointer.
struct GuardFault {
    std::string pointer;
    std::string message;
};

// Works character by character, so the "~" of an escape just written is not escaped again: "a/b~c"
// becomes "a~1b~0c".
std::string EscapePointerSegment(const std::string& key) {
    std::string out;
    for (char ch : key) {
        if (ch == '~') out += "~0";
        else if (ch == '/') out += "~1";
        else out += ch;
    }
    return out;
}

// Follows the parse event by event so that it knows the JSON pointer of the
// value being read: it stops the parse at a key written twice or nesting
// past the limit, and says where a number that does not fit was.
class ParseGuard {
public:
    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start: {
                // Must run before the push, while the parent is still the innermost frame. In
                // {"a":[1,[2]]} the inner array gets segment "1", hence pointer "/a/1".
                std::string segment = EnterElement();
                // With 128 containers open, the next one is refused before it is pushed, so its
                // own segment is appended to the pointer by hand.
                if (frames_.size() >= kMaxJsonDepth) {
                    throw GuardFault{Pointer() + "/" + segment,
                                     "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
                }
                frames_.push_back({event == Json::parse_event_t::array_start, 0, {}, {}, std::move(segment)});
                break;
            }
            case Json::parse_event_t::key: {
                Frame& frame = frames_.back();
                frame.key = parsed.get<std::string>();
                if (!frame.keys.insert(frame.key).second) {
                    throw GuardFault{Pointer() + "/" + EscapePointerSegment(frame.key),
                                     "key \"" + frame.key + "\" written twice in one object"};
                }
                break;
            }
            // Called for its side effect: it advances the index when the value sits in an array.
            // The returned segment is dropped.
            case Json::parse_event_t::value: EnterElement(); break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end: frames_.pop_back(); break;
        }
        return true;
    }

    // The pointer of the value the parser is reading now.
    std::string PendingPointer() const {
        // The value event comes after a value has been read, so while a number is failing `next`
        // still holds that number's own index.
        if (frames_.empty()) return "";
        const Frame& frame = frames_.back();
        return Pointer() + "/" + (frame.array ? std::to_string(frame.next) : EscapePointerSegment(frame.key));
    }

private:
    struct Frame {
        bool array;
        size_t next;  // arrays: the index of the next element
        std::string key;  // objects: the key last read
        std::unordered_set<std::string> keys;
        std::string segment;  // this container's place in its parent
    };

    // The segment of a value starting in the innermost container.
    std::string EnterElement() {
        if (frames_.empty()) return "";
        Frame& frame = frames_.back();
        return frame.array ? std::to_string(frame.next++) : EscapePointerSegment(frame.key);
    }

    std::string Pointer() const {
        std::string pointer;
        // Starts at 1 because the root container has no segment; the root's pointer is the empty
        // string.
        for (size_t i = 1; i < frames_.size(); ++i) pointer += "/" + frames_[i].segment;
        return pointer;
    }

    std::vector<Frame> frames_;
};

std::string AtPointer(const std::string& name, const std::string& pointer, const std::string& message) {
    return name + ": " + (pointer.empty() ? "/" : pointer) + ": " + message;
}

}  // namespace

JsonFileRead ParseJsonText(const std::string& text, const std::string& name) {
    JsonFileRead read;
    ParseGuard guard;
    try {
        // The lambda holds the guard by reference because the parser copies its callback; a copied
        // guard would leave this one's stack empty when PendingPointer is asked below.
        read.document = Json::parse(text, [&guard](int depth, Json::parse_event_t event, Json& parsed) {
            return guard(depth, event, parsed);
        });
    } catch (const GuardFault& fault) {
        read.fault = AtPointer(name, fault.pointer, fault.message);
    } catch (const Json::parse_error& e) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // Drops the library's prefix, which carries its own position, since line and column are
        // already given here.
        if (auto at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
        read.fault = name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
    } catch (const Json::out_of_range&) {
        read.fault = AtPointer(name, guard.PendingPointer(), "number too large (beyond the range of a double)");
    } catch (const Json::exception& e) {
        read.fault = AtPointer(name, guard.PendingPointer(), e.what());
    }
    return read;
}

JsonFileRead ReadJsonFile(const std::filesystem::path& file, const std::string& name) {
    JsonFileRead read;
    std::error_code error;
    auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status)) {
        read.missing = true;
        read.fault = name + ": cannot be read (missing or not readable)";
        return read;
    }
    // Tested before opening, because opening a FIFO can block until something writes to it.
    if (!std::filesystem::is_regular_file(status)) {
        read.fault = name + ": not a regular file";
        return read;
    }
    if (std::filesystem::file_size(file, error) > kMaxJsonFileBytes || error) {
        read.fault = name + ": larger than " + std::to_string(kMaxJsonFileBytes >> 20) + " MiB";
        return read;
    }
    // Binary mode keeps newlines untranslated, so the columns and lines counted later match the
    // bytes on disk.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        read.missing = true;
        read.fault = name + ": cannot be read (missing or not readable)";
        return read;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseJsonText(text.str(), name);
}

std::string DataPathFault(const std::filesystem::path& folder, const std::string& written) {
    std::filesystem::path path(written);
    if (written.empty()) return "an empty file name";
    if (path.has_root_name() || path.has_root_directory()) return "\"" + written + "\" is an absolute path";
    // Compares whole path components: "a..b.json" passes, while "sub/../x.json" is refused even
    // though it would end up inside the folder.
    for (const auto& part : path) {
        if (part == "..") return "\"" + written + "\" climbs out of its folder with \"..\"";
    }
    std::filesystem::path full = folder / path;
    std::error_code error;
    auto status = std::filesystem::status(full, error);
    if (error || !std::filesystem::exists(status)) return "";
    if (!std::filesystem::is_regular_file(status)) return "\"" + written + "\" is not a regular file";
    std::error_code realError, baseError;
    // Both sides are resolved, so a folder that is itself reached through a link still compares
    // equal to the real location of its files.
    auto real = std::filesystem::canonical(full, realError);
    auto base = std::filesystem::canonical(folder, baseError);
    if (realError || baseError) return "\"" + written + "\" cannot be resolved";
    // For base /data/scenes, a link to /data/other/x.json gives "../other/x.json", whose first
    // part betrays it. The result is empty when no relative path exists, as between different
    // roots.
    auto inside = real.lexically_relative(base);
    if (inside.empty() || *inside.begin() == "..") return "\"" + written + "\" leads out of its folder through a link";
    return "";
}

}  // namespace furrow
