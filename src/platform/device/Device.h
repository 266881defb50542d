#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace furrow {

class BuildSettings;
class Engine;

enum class NetworkReachability { NotReachable, CarrierData, LocalNetwork };

// Why a web address is refused, or nothing when it may be opened: http or
// https only, a host, and only the characters that addresses are written
// with, leaving out those a shell would act on.
std::string WebAddressProblem(std::string_view address);

// Facts about the device and the settings the game makes on it. Windowed
// runs read the machine; headless runs use the values of the build
// settings' "/headlessDevice" (or the defaults below), so a run is the same
// on every machine. Every fact can be set, for tests.
class Device final {
public:
    static constexpr int32_t kNeverSleep = -1;
    static constexpr int32_t kSystemSleepSetting = -2;

    Device(Engine& engine, const BuildSettings& settings);
    ~Device();

    int32_t SystemMemoryMegabytes() const { return memoryMegabytes_; }
    void SetSystemMemoryMegabytes(int32_t megabytes) { memoryMegabytes_ = megabytes; }
    // Of the screen's current resolution, in hertz.
    int32_t ScreenRefreshRate() const { return refreshRate_; }
    void SetScreenRefreshRate(int32_t hertz) { refreshRate_ = hertz; }
    NetworkReachability Reachability() const;
    void SetReachability(NetworkReachability reachability);
    bool IsMobilePlatform() const { return mobile_; }
    void SetMobilePlatform(bool mobile) { mobile_ = mobile; }

    // The engine's settings, as the game sets them.
    int32_t TargetFrameRate() const;
    void SetTargetFrameRate(int32_t framesPerSecond);  // -1: the platform's default
    int32_t VSyncCount() const;
    void SetVSyncCount(int32_t count);
    int32_t SleepTimeout() const;
    void SetSleepTimeout(int32_t timeout);
    bool LoggerEnabled() const;
    void SetLoggerEnabled(bool enabled);

    // Gives memory that the game freed back to the system.
    void CollectGarbage();
    // Opens a web address in the platform's browser (headless runs only
    // record it). A refused address is logged and not opened. True when the
    // address was opened or recorded.
    bool OpenUrl(const std::string& address);
    void Quit();

private:
    Engine& engine_;
    bool headless_;
    int32_t memoryMegabytes_ = 4096;
    int32_t refreshRate_ = 60;
    bool mobile_ = false;
    bool reachabilitySet_ = false;
    NetworkReachability reachability_ = NetworkReachability::LocalNetwork;
};

}  // namespace furrow
