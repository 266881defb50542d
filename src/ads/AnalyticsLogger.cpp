/*
 * Keeps accepted event names in memory and, given a save directory, appends them to a log file.
 * LogEvent checks the name, records it, then opens, writes and closes the file for that one event.
 * After the first failed write the file is left alone for the rest of the run, while the list in
 * memory goes on growing.
 */
#include "ads/AnalyticsLogger.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>

#include "platform/core/Engine.h"

namespace furrow {

namespace {

std::string UtcStamp() {
    using namespace std::chrono;
    // Seconds and milliseconds come from one clock reading, so they cannot disagree.
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// An empty result means the name is good. Tabs and line breaks are refused because they would
// split a log line. The unsigned cast lets UTF-8 bytes above 0x7F pass where char is signed.
std::string NameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > AnalyticsLogger::kLongestName) {
        return "the name is longer than " + std::to_string(AnalyticsLogger::kLongestName) + " bytes";
    }
    for (char ch : name) {
        auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) return "the name holds a control character";
    }
    return {};
}

}  // namespace

AnalyticsLogger::AnalyticsLogger(Engine& engine) : engine_(engine) {
    if (!engine_.Options().saveDir.empty()) file_ = engine_.Options().saveDir / "analytics.log";
}

void AnalyticsLogger::LogEvent(std::string_view name) {
    if (std::string problem = NameProblem(name); !problem.empty()) {
        engine_.ReportFault("AnalyticsLogger: event not logged: " + problem);
        return;
    }
    events_.emplace_back(name);
    if (file_.empty() || writeFailed_) return;
    std::error_code ignored;
    // The error can be ignored: without the directory the stream fails to open, and the check
    // below covers opening, writing and flushing alike.
    std::filesystem::create_directories(file_.parent_path(), ignored);
    std::ofstream out(file_, std::ios::app);
    out << UtcStamp() << '\t' << name << '\n';
    out.flush();
    if (!out) {
        writeFailed_ = true;
        std::cerr << "furrow: analytics events cannot be written to " << file_.string() << "; keeping them in memory\n";
    }
}

}  // namespace furrow
