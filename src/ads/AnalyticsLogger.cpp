/*
 * Checks each event's name, keeps it in memory and, when there is a save directory, appends it to
 * the log with a time stamp. The list in memory is filled first, so it stays complete when the
 * file fails; the first failed write ends all further attempts in this run.
 */
#include "ads/AnalyticsLogger.h"

#include <iostream>

#include "platform/core/Engine.h"
#include "platform/core/LogFile.h"

namespace furrow {

namespace {

std::string NameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > AnalyticsLogger::kLongestName) {
        return "the name is longer than " + std::to_string(AnalyticsLogger::kLongestName) + " bytes";
    }
    for (char ch : name) {
        auto byte = static_cast<unsigned char>(ch);
        // A tab or a line break would split the one-line record. Bytes from 0x80 up pass, so UTF-8
        // names are accepted.
        if (byte < 0x20 || byte == 0x7F) return "the name holds a control character";
    }
    return {};
}

}  // namespace

AnalyticsLogger::AnalyticsLogger(Engine& engine) : engine_(engine) {
    if (!engine_.Options().saveDir.empty()) {
        log_ = std::make_unique<CappedLogFile>(engine_.Options().saveDir / "analytics.log");
        file_ = log_->File();
    }
}

AnalyticsLogger::~AnalyticsLogger() = default;

void AnalyticsLogger::LogEvent(std::string_view name) {
    if (std::string problem = NameProblem(name); !problem.empty()) {
        engine_.ReportFault("AnalyticsLogger: event not logged: " + problem);
        return;
    }
    events_.emplace_back(name);
    if (!log_ || writeFailed_) return;
    if (!log_->Append(UtcStamp() + '\t' + std::string(name))) {
        writeFailed_ = true;
        std::cerr << "furrow: analytics events cannot be written to " << file_.string() << "; keeping them in memory\n";
    }
}

}  // namespace furrow
