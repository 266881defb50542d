#include "platform/core/BuildSettings.h"

#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"

namespace furrow {

BuildSettings::BuildSettings(Engine& engine) : engine_(engine), name_("scenes/settings.json") {
    const std::filesystem::path& projectDir = engine_.Options().projectDir;
    if (projectDir.empty()) return;
    std::ifstream in(projectDir / "scenes" / "settings.json", std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    try {
        nlohmann::json parsed = nlohmann::json::parse(text.str());
        if (parsed.is_object()) {
            settings_ = std::move(parsed);
        } else {
            engine_.ReportFault(name_ + ": /: expected an object of settings");
        }
    } catch (const nlohmann::json::parse_error& error) {
        engine_.ReportFault(name_ + ": " + error.what());
    }
}

void BuildSettings::Use(nlohmann::json settings, std::string name) {
    settings_ = std::move(settings);
    name_ = std::move(name);
}

const nlohmann::json* BuildSettings::Find(std::string_view pointer) const {
    try {
        nlohmann::json::json_pointer at{std::string(pointer)};
        return settings_.contains(at) ? &settings_.at(at) : nullptr;
    } catch (const nlohmann::json::exception&) {
        return nullptr;  // a malformed pointer is the caller's bug; it finds nothing
    }
}

void BuildSettings::ReportBadValue(std::string_view pointer, const std::string& expected) const {
    const nlohmann::json* value = Find(pointer);
    engine_.ReportFault(name_ + ": " + std::string(pointer) + ": expected " + expected + ", found " +
                        (value ? value->dump() : std::string("nothing")));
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
    if (value->is_number()) return value->get<double>();
    ReportBadValue(pointer, "a number");
    return fallback;
}

bool BuildSettings::Flag(std::string_view pointer, bool fallback) const {
    const nlohmann::json* value = Find(pointer);
    if (!value) return fallback;
    if (value->is_boolean()) return value->get<bool>();
    ReportBadValue(pointer, "true or false");
    return fallback;
}

}  // namespace furrow
