/*
 * Loads one JSON object of settings at construction and answers typed lookups by JSON pointer.
 * String, Number and Flag share a pattern: Find locates the value, an absent one gives the
 * fallback silently, and an unusable one goes through ReportBadValue before the fallback is
 * returned. The settings start as an empty object, so lookups work the same when nothing was
 * loaded.
 */
#include "platform/core/BuildSettings.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/JsonFile.h"

namespace furrow {

BuildSettings::BuildSettings(Engine& engine) : engine_(engine), name_("scenes/settings.json") {
    const std::filesystem::path& projectDir = engine_.Options().projectDir;
    if (projectDir.empty()) return;
    JsonFileRead read = ReadJsonFile(projectDir / "scenes" / "settings.json", name_, projectDir / "scenes");
    if (read.missing) return;
    if (!read.document) {
        engine_.ReportFault(read.fault);
    } else if (read.document->is_object()) {
        settings_ = std::move(*read.document);
    } else {
        engine_.ReportFault(name_ + ": /: expected an object of settings");
    }
}

void BuildSettings::Use(nlohmann::json settings, std::string name) {
    settings_ = std::move(settings);
    name_ = std::move(name);
}

// The result points into settings_, so it must not be kept across a call to Use.
const nlohmann::json* BuildSettings::Find(std::string_view pointer) const {
    try {
        // Building the pointer throws when a non-empty text lacks its leading slash, as
        // "links/privacy" does, so it has to happen inside the try.
        nlohmann::json::json_pointer at{std::string(pointer)};
        return settings_.contains(at) ? &settings_.at(at) : nullptr;
    } catch (const nlohmann::json::exception&) {
        return nullptr;  // a malformed pointer is the caller's bug; it finds nothing
    }
}

void BuildSettings::ReportBadValue(std::string_view pointer, const std::string& expected) const {
    const nlohmann::json* value = Find(pointer);
    engine_.ReportFault(name_ + ": " + std::string(pointer) + ": expected " + expected + ", found " +
                        (value ? ShortJson(*value) : std::string("nothing")));
}

std::string BuildSettings::String(std::string_view pointer, const std::string& fallback) const {
    const nlohmann::json* value = Find(pointer);
    if (!value) return fallback;
    if (value->is_string()) return value->get<std::string>();
    ReportBadValue(pointer, "a string");
    return fallback;
}

double BuildSettings::Number(std::string_view pointer, double fallback) const {
    const nlohmann::json* value = Find(pointer);
    if (!value) return fallback;
    // Settings are counts, sizes and seconds, read into ints as often as into
    // floats: a number beyond a 32-bit integer's range is a mistake.
    constexpr double kLimit = 2147483647.0;
    // Both bad cases fall through to the fallback at the end. For example, 3000000000 is reported,
    // while 2147483647 itself still passes.
    if (!value->is_number()) {
        ReportBadValue(pointer, "a number");
    } else if (std::abs(value->get<double>()) > kLimit) {
        ReportBadValue(pointer, "a number from -2147483647 to 2147483647");
    } else {
        return value->get<double>();
    }
    return fallback;
}

bool BuildSettings::Flag(std::string_view pointer, bool fallback) const {
    const nlohmann::json* value = Find(pointer);
    if (!value) return fallback;
    // Nothing is converted: the number 1 or the string "true" is reported like any other wrong
    // kind.
    if (value->is_boolean()) return value->get<bool>();
    ReportBadValue(pointer, "true or false");
    return fallback;
}

}  // namespace furrow
