/*
 * Sends log lines to stderr, to a capped file, or to both. Write and Note differ only in when they
 * use stderr, and both go through Say; Sinks wraps Write for an engine.
 */
#include "app/desktop/GameLog.h"

#include <iostream>

#include "platform/core/Engine.h"

namespace furrow {

namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error: return "error";
        case LogLevel::Warning: return "warning";
        case LogLevel::Info: return "info";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

}  // namespace

GameLog::GameLog(const std::filesystem::path& dir, bool verbose) : file_(std::in_place, dir / "furrow.log"), verbose_(verbose) {}

void GameLog::Write(LogLevel level, std::string_view text) { Say(level, text, level != LogLevel::Info || verbose_); }

void GameLog::Note(LogLevel level, std::string_view text) { Say(level, text, verbose_); }

void GameLog::Say(LogLevel level, std::string_view text, bool onStderr) {
    if (onStderr) std::cerr << (level == LogLevel::Info ? "" : "furrow: ") << text << '\n';
    // A file marked as failed is skipped before Append, so the message below does not follow every
    // later line.
    if (!file_ || file_->Failed()) return;
    if (!file_->Append(UtcStamp() + ' ' + LevelName(level) + ' ' + std::string(text))) {
        std::cerr << "furrow: the log cannot be written to " << file_->File().string() << "; going on without it\n";
    }
}

EngineSinks GameLog::Sinks() {
    // Both functions capture this, so the log must outlive whoever holds the sinks and must not be
    // moved meanwhile.
    return EngineSinks{[this](const std::string& line) { Write(LogLevel::Info, line); },
                       [this](const std::string& message) { Write(LogLevel::Error, message); }};
}

std::filesystem::path GameLog::File() const { return file_ ? file_->File() : std::filesystem::path(); }

}  // namespace furrow
