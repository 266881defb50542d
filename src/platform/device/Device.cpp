/*
 * Answers what the game asks about its device and carries its wishes to the engine and the system.
 * The constructor picks the source once: headless runs take the build settings' values, windowed
 * runs ask the system, and the setters may replace either later. Reachability alone is asked of
 * the machine anew at each call, until a value is set. The frame rate, vsync, sleep and logger
 * settings live in the engine, not here. OpenUrl() puts an address through WebAddressProblem()
 * first, and only one without a problem gets to SDL.
 */
#include "platform/device/Device.h"

#include <SDL.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"

namespace furrow {

namespace {

constexpr size_t kLongestAddress = 2048;

int32_t MachineMemoryMegabytes() {
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for a value it cannot tell; the size then reads as 0.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Multiplied as long long, since a 32-bit long would overflow: 4194304 pages of 4096 bytes are
    // 17179869184 bytes, which come out as 16384.
    return static_cast<int32_t>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// Any interface that is up, is not the loopback and has an address; in a
// browser, what it says of its connection.
NetworkReachability MachineReachability() {
#ifdef __EMSCRIPTEN__
    // The browser tells only online from offline, so a carrier connection reads as LocalNetwork
    // too.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? NetworkReachability::LocalNetwork
                                                            : NetworkReachability::NotReachable;
#else
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
    NetworkReachability found = NetworkReachability::NotReachable;
    for (ifaddrs* i = interfaces; i; i = i->ifa_next) {
        // An entry may come without an address, hence the null test.
        if (i->ifa_addr && (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK)) {
            found = NetworkReachability::LocalNetwork;
            break;
        }
    }
    // The break above leads here as well: the list is the caller's to free.
    freeifaddrs(interfaces);
    return found;
#endif
}

// The address as a log line can show it: control characters escaped, cut short.
std::string Printable(std::string_view address) {
    std::string shown;
    // The cut counts bytes before escaping, so the result can be longer than 200: a newline alone
    // takes four characters, \x0A.
    for (char ch : address.substr(0, 200)) {
        auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += ch;
        }
    }
    if (address.size() > 200) shown += "...";
    return shown;
}

bool IsHex(char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; }

// Unreserved characters and the delimiters that addresses need; left out
// are those with a meaning to a shell ($ ' ( ) * ;), since the desktop's
// opener (xdg-open, which SDL runs on Linux) is itself often a shell script.
bool IsAddressCharacter(char ch) {
    if (std::isalnum(static_cast<unsigned char>(ch))) return true;
    // strchr also finds the null that ends its string, so without the second test a null byte
    // inside the address would pass.
    return std::strchr("-._~:/?#[]@!&+,=%", ch) != nullptr && ch != '\0';
}

}  // namespace

// The first problem found is the one told. The length is checked before the walk over the
// characters, which bounds the work on a huge address.
std::string WebAddressProblem(std::string_view address) {
    if (address.empty()) return "the address is empty";
    if (address.size() > kLongestAddress) return "the address is longer than " + std::to_string(kLongestAddress);
    // Eight characters hold the longer of the two schemes. Only this copy is lowered, so a scheme
    // in capitals passes and the address itself stays as given.
    std::string lower(address.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t hostStart;
    if (lower.starts_with("https://")) {
        hostStart = 8;
    } else if (lower.starts_with("http://")) {
        hostStart = 7;
    } else {
        return "only http and https addresses are opened";
    }
    for (size_t i = 0; i < address.size(); ++i) {
        char ch = address[i];
        if (!IsAddressCharacter(ch)) {
            return "the character '" + Printable(address.substr(i, 1)) + "' at " + std::to_string(i) +
                   " has no place in a web address";
        }
        // The length test comes first to keep the reads inside the address: with 12 characters, a
        // '%' at 9 has its digits at 10 and 11, but one at 10 would need 12.
        if (ch == '%' && (i + 2 >= address.size() || !IsHex(address[i + 1]) || !IsHex(address[i + 2]))) {
            return "a '%' at " + std::to_string(i) + " is not followed by two hex digits";
        }
    }
    size_t hostEnd = address.find_first_of("/?#", hostStart);
    std::string_view authority = address.substr(hostStart, hostEnd == std::string_view::npos ? hostEnd : hostEnd - hostStart);
    // Only the part before the first '/', '?' or '#' is searched, so an '@' in a path or query is
    // allowed.
    if (authority.find('@') != std::string_view::npos) return "addresses with a user name are not opened";
    // The port is cut off first, so an authority of just ":80" counts as having no host.
    std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty()) return "the address has no host";
    return {};
}

Device::Device(Engine& engine, const BuildSettings& settings) : engine_(engine), headless_(engine.Options().headless) {
    if (headless_) {
        memoryMegabytes_ = static_cast<int32_t>(settings.Number("/headlessDevice/systemMemoryMB", 4096));
        refreshRate_ = static_cast<int32_t>(settings.Number("/headlessDevice/screenRefreshRate", 60));
        mobile_ = settings.Flag("/headlessDevice/mobile", false);
        std::string reachability = settings.String("/headlessDevice/reachability", "local-network");
        if (reachability == "none") {
            reachability_ = NetworkReachability::NotReachable;
        } else if (reachability == "carrier") {
            reachability_ = NetworkReachability::CarrierData;
        } else if (reachability != "local-network") {
            // A bad value is reported and the member's default, LocalNetwork, stays in force.
            settings.ReportBadValue("/headlessDevice/reachability", "none, carrier or local-network");
        }
        // Keeps Reachability() from asking the real network in a headless run.
        reachabilitySet_ = true;
        return;
    }
    memoryMegabytes_ = MachineMemoryMegabytes();
#if defined(__ANDROID__)
    mobile_ = true;
#endif
    SDL_DisplayMode mode;
    // SDL knows the mode only once video is initialised, and gives a rate of 0 when it cannot
    // tell; the default of 60 stays in both cases.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
        refreshRate_ = mode.refresh_rate;
    }
}

Device::~Device() = default;

NetworkReachability Device::Reachability() const {
    return reachabilitySet_ ? reachability_ : MachineReachability();
}

void Device::SetReachability(NetworkReachability reachability) {
    reachability_ = reachability;
    reachabilitySet_ = true;
}

int32_t Device::TargetFrameRate() const { return engine_.Settings().targetFrameRate; }
void Device::SetTargetFrameRate(int32_t framesPerSecond) { engine_.Settings().targetFrameRate = framesPerSecond; }
int32_t Device::VSyncCount() const { return engine_.Settings().vSyncCount; }
void Device::SetVSyncCount(int32_t count) { engine_.Settings().vSyncCount = count; }
int32_t Device::SleepTimeout() const { return engine_.Settings().sleepTimeout; }
void Device::SetSleepTimeout(int32_t timeout) { engine_.Settings().sleepTimeout = timeout; }
bool Device::LoggerEnabled() const { return engine_.Settings().loggerEnabled; }
void Device::SetLoggerEnabled(bool enabled) { engine_.Settings().loggerEnabled = enabled; }

void Device::CollectGarbage() {
#ifdef __GLIBC__
    // glibc holds on to freed memory for later allocations; this returns what it can. With other C
    // libraries the method does nothing.
    malloc_trim(0);
#endif
}

bool Device::OpenUrl(const std::string& address) {
    if (std::string problem = WebAddressProblem(address); !problem.empty()) {
        // A refused address may hold control characters, so it is logged escaped; the failure
        // message below shows an address that has passed the character check.
        engine_.Log("refused to open \"" + Printable(address) + "\": " + problem);
        return false;
    }
    // Noted before the headless return and before SDL is asked, so an address that SDL then fails
    // to open is noted too.
    engine_.Settings().openedUrls = address;
    if (headless_) return true;
    // The platform's own opener: on Linux xdg-open with the address as its
    // one argument (no shell reads it, and SDL reaps it), in a browser a new
    // tab, on a phone the system's browser.
    if (SDL_OpenURL(address.c_str()) != 0) {
        engine_.Log("could not open \"" + address + "\": " + SDL_GetError());
        return false;
    }
    return true;
}

void Device::Quit() { engine_.Quit(); }

}  // namespace furrow
