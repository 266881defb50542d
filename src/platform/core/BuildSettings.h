#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>


namespace furrow {

class Engine;

// The build's settings, scenes/settings.json: web addresses, the advert
// slot table, the facts a headless run pretends about its device. Values
// are addressed by JSON pointer ("/links/privacy"). A missing file means
// defaults everywhere; a broken file, or a value of the wrong kind, is
// reported with the file and the pointer, and the default is used.
class BuildSettings final {
public:
    explicit BuildSettings(Engine& engine);
    // Replaces the settings (tests); `name` is used in messages. Services
    // read their settings when they start: the engine's own have read theirs
    // when the engine was made, the game's read them on first use, after this.
    void Use(nlohmann::json settings, std::string name);

    const nlohmann::json* Find(std::string_view pointer) const;
    std::string String(std::string_view pointer, const std::string& fallback = {}) const;
    double Number(std::string_view pointer, double fallback) const;
    bool Flag(std::string_view pointer, bool fallback) const;
    // Reports a value that is present but unusable, naming where it is.
    void ReportBadValue(std::string_view pointer, const std::string& expected) const;

private:
    Engine& engine_;
    nlohmann::json settings_ = nlohmann::json::object();
    std::string name_;
};

}  // namespace furrow
