#include "platform/core/JsonFile.h"

#include <vector>

#include "platform/core/DataFile.h"

namespace furrow {

namespace {

using Json = nlohmann::json;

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

std::string AtPointer(const std::string& name, const std::string& pointer, const std::string& message) {
    return name + ": " + (pointer.empty() ? "/" : pointer) + ": " + message;
}

// Builds the document from the parser's events, one step per event, so the
// time grows with the file and no faster (nlohmann's parser with a callback
// looks over a whole array each time an element of it ends). It stops at a key
// written twice or nesting past the limit, and knows the JSON pointer of the
// value being read for every fault.
class GuardedBuilder : public Json::json_sax_t {
public:
    GuardedBuilder(const std::string& text, const std::string& name) : text_(text), name_(name) {}

    Json document;
    std::string fault;  // empty while the document reads well

    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    bool binary(binary_t& value) override { return Add(std::move(value)); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& key) override {
        Frame& frame = frames_.back();
        frame.key = std::move(key);
        if (frame.node->contains(frame.key)) {
            return Stop(AtPointer(name_, PendingPointer(), "key \"" + frame.key + "\" written twice in one object"));
        }
        return true;
    }

    bool parse_error(std::size_t byte, const std::string&, const Json::exception& error) override {
        if (dynamic_cast<const Json::out_of_range*>(&error)) {
            return Stop(AtPointer(name_, PendingPointer(), "number too large (beyond the range of a double)"));
        }
        if (!dynamic_cast<const Json::parse_error*>(&error)) return Stop(AtPointer(name_, PendingPointer(), error.what()));
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < byte && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = error.what();
        if (auto at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
        return Stop(name_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
    }

private:
    struct Frame {
        Json* node;       // an object or an array of the document
        std::string key;  // objects: the key last read
    };

    // Where the next value goes: the root, the end of an array, or the slot of
    // the key just read.
    Json& Slot() {
        if (frames_.empty()) return document;
        Frame& frame = frames_.back();
        if (frame.node->is_array()) return frame.node->emplace_back();
        return (*frame.node)[frame.key];
    }

    bool Add(Json value) {
        Slot() = std::move(value);
        return true;
    }

    bool Open(Json container) {
        if (frames_.size() >= kMaxJsonDepth) {
            return Stop(AtPointer(name_, PendingPointer(), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"));
        }
        // A container's place stays put while it is open: its parent gets
        // nothing else until it closes.
        Json& slot = Slot();
        slot = std::move(container);
        frames_.push_back({&slot, {}});
        return true;
    }

    bool Close() {
        frames_.pop_back();
        return true;
    }

    bool Stop(std::string message) {
        fault = std::move(message);
        return false;
    }

    // The pointer of the value the parser is reading now: in each open
    // container, the element being built or the one about to start.
    std::string PendingPointer() const {
        std::string pointer;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            if (!frame.node->is_array()) {
                pointer += "/" + EscapePointerSegment(frame.key);
            } else {
                const size_t size = frame.node->size();
                pointer += "/" + std::to_string(i + 1 < frames_.size() ? size - 1 : size);
            }
        }
        return pointer;
    }

    const std::string& text_;
    const std::string& name_;
    std::vector<Frame> frames_;
};

}  // namespace

JsonFileRead ParseJsonText(const std::string& text, const std::string& name) {
    JsonFileRead read;
    GuardedBuilder builder(text, name);
    if (Json::sax_parse(text, &builder)) {
        read.document = std::move(builder.document);
    } else {
        read.fault = std::move(builder.fault);
    }
    return read;
}

JsonFileRead ReadJsonFile(const std::filesystem::path& file, const std::string& name,
                          const std::filesystem::path& folder) {
    DataFileRead data = ReadDataFile(file, name, kMaxJsonFileBytes, folder);
    if (!data.bytes) return {std::nullopt, data.missing, std::move(data.fault)};
    return ParseJsonText(*data.bytes, name);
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
