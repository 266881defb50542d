#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineModule.h"

namespace furrow {

class CappedLogFile;
class Engine;

// The game's analytics: events by name, appended with a time stamp (UTC,
// to the millisecond) to analytics.log in the save directory, one
// "STAMP<TAB>NAME" line each, capped and rotated as the game's log is
// (analytics.log.1 and older beside it). Without a save directory events are only
// kept in memory. A log that cannot be written is mentioned once on the
// error stream and never stops the game.
class AnalyticsLogger final : public EngineModule {
public:
    explicit AnalyticsLogger(Engine& engine);
    ~AnalyticsLogger() override;

    // A name that is empty, too long or holds control characters is
    // reported as a fault and not logged.
    void LogEvent(std::string_view name);
    // The events logged in this run, oldest first.
    const std::vector<std::string>& Events() const { return events_; }
    const std::filesystem::path& LogFile() const { return file_; }
    bool WriteFailed() const { return writeFailed_; }

    static constexpr size_t kLongestName = 100;

private:
    Engine& engine_;
    std::unique_ptr<CappedLogFile> log_;
    std::filesystem::path file_;
    std::vector<std::string> events_;
    bool writeFailed_ = false;
};

}  // namespace furrow
