#include "app/desktop/CrashReport.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <vector>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include "app/desktop/Version.h"

namespace furrow {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr size_t kReportsKept = 5;
constexpr int kMostFrames = 64;

// Everything the handler needs is made before a crash: after one, memory
// may not be allocated, and only a few calls are safe.
char reportPath[4096];
// A stack of its own, so running out of stack still makes a report.
alignas(16) char handlerStack[64 * 1024];

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV, a bad memory access";
        case SIGABRT: return "SIGABRT, an abort";
        case SIGFPE: return "SIGFPE, an arithmetic fault";
        case SIGILL: return "SIGILL, an illegal instruction";
        case SIGBUS: return "SIGBUS, a bus error";
        default: return "a fatal signal";
    }
}

void Say(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t written = write(fd, text, left);
        if (written <= 0) return;
        text += written;
        left -= static_cast<size_t>(written);
    }
}

void OnFatalSignal(int signal) {
    int fd = open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        Say(fd, "furrow ");
        Say(fd, GameVersion());
        Say(fd, " crashed: ");
        Say(fd, SignalName(signal));
        Say(fd, "\nThe game's last lines are in furrow.log beside this report.\n\nBacktrace:\n");
        void* frames[kMostFrames];
        backtrace_symbols_fd(frames, backtrace(frames, kMostFrames), fd);
        close(fd);
    }
    Say(STDERR_FILENO, "furrow: crashed (");
    Say(STDERR_FILENO, SignalName(signal));
    Say(STDERR_FILENO, fd >= 0 ? "); a report is in " : "); no report could be written to ");
    Say(STDERR_FILENO, reportPath);
    Say(STDERR_FILENO, "\n");
    // The handler was reset on entry: the signal now ends the game as usual.
    raise(signal);
}

// Leaves the newest reports, so a game that keeps crashing fills no disk.
void DropOldReports(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> reports;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("crash-") && name.ends_with(".txt")) reports.push_back(entry.path());
    }
    if (reports.size() < kReportsKept) return;
    // Named by their time, so the order of the names is the order of the crashes.
    std::sort(reports.begin(), reports.end());
    for (size_t i = 0; i + kReportsKept <= reports.size(); ++i) std::filesystem::remove(reports[i], error);
}

}  // namespace

std::string InstallCrashReport(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) return "no crash report can be written to " + dir.string() + ": " + error.message();
    DropOldReports(dir);
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string path = (dir / ("crash-" + std::string(stamp) + "-" + std::to_string(getpid()) + ".txt")).string();
    if (path.size() >= sizeof reportPath) return "no crash report can be written to " + dir.string() + ": the path is too long";
    std::copy(path.begin(), path.end(), reportPath);
    reportPath[path.size()] = '\0';

    // The first backtrace loads the unwinder, which a crashed game could not.
    void* frames[1];
    backtrace(frames, 1);
    stack_t stack{};
    stack.ss_sp = handlerStack;
    stack.ss_size = sizeof handlerStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
    return "";
}

}  // namespace furrow
