#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

#include "../platform/TempProject.h"
#include "platform/core/BuildSettings.h"
#include "platform/device/Device.h"
#include "platform/core/Engine.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

struct AddressCase {
    const char* name;
    const char* address;
    const char* problem;  // part of the reason, or "" when it opens
};
void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.name; }

class WebAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, OnlyPlainHttpAndHttpsAddressesOpen) {
    const AddressCase& c = GetParam();
    Engine engine;
    // A known earlier address, so a refusal shows as this value left in place and an accepted
    // address as its replacement.
    engine.Settings().openedUrls = "https://before.example/";
    Device& device = engine.Module<Device>();
    bool opened = device.OpenUrl(c.address);
    if (std::string(c.problem).empty()) {
        EXPECT_TRUE(opened);
        EXPECT_EQ(engine.Settings().openedUrls, c.address);
        EXPECT_TRUE(engine.LogLines().empty());
    } else {
        EXPECT_FALSE(opened);
        EXPECT_EQ(engine.Settings().openedUrls, "https://before.example/");
        // Asserted, not just expected, because the checks below index the first line.
        ASSERT_EQ(engine.LogLines().size(), 1u);
        // The reason may stand anywhere in the line, while the opening words are fixed.
        EXPECT_NE(engine.LogLines()[0].find(c.problem), std::string::npos) << engine.LogLines()[0];
        EXPECT_TRUE(engine.LogLines()[0].starts_with("refused to open \""));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebAddress,
    ::testing::Values(
        AddressCase{"Https", "https://furrow.example/privacy", ""},
        AddressCase{"HttpWithQuery", "http://store.example/details?id=furrow&hl=en#top", ""},
        AddressCase{"UpperCaseScheme", "HTTPS://furrow.example/", ""},
        AddressCase{"PercentEscapes", "https://furrow.example/a%20b", ""},
        AddressCase{"File", "file:///etc/passwd", "only http and https"},
        AddressCase{"Javascript", "javascript:alert(1)", "only http and https"},
        AddressCase{"NoScheme", "furrow.example", "only http and https"},
        AddressCase{"CommandSubstitution", "https://furrow.example/$(reboot)", "'$' at 23"},
        AddressCase{"Backticks", "https://furrow.example/`id`", "'`'"},
        AddressCase{"CommandSeparator", "https://furrow.example/;rm", "';'"},
        AddressCase{"Pipe", "https://furrow.example/|cat", "'|'"},
        AddressCase{"Space", "https://furrow.example/a b", "' '"},
        AddressCase{"Newline", "https://furrow.example/\nrm", "'\\x0A'"},
        AddressCase{"BrokenEscape", "https://furrow.example/%zz", "two hex digits"},
        AddressCase{"NoHost", "https:///path", "no host"},
        AddressCase{"UserName", "https://user@furrow.example/", "user name"},
        AddressCase{"Empty", "", "empty"}),
    CaseName());

TEST(Device, HeadlessFactsComeFromTheBuildSettings) {
    TempProject project;
    // The memory size and reachability differ from the defaults that the next test expects, 4096
    // and the local network, so ignoring the file would show.
    project.Write("scenes/settings.json", R"({"headlessDevice": {"systemMemoryMB": 3072, "screenRefreshRate": 90,
                                            "reachability": "none", "mobile": true}})");
    EngineOptions options;
    options.projectDir = project.Dir();
    Engine engine(options);
    Device& device = engine.Module<Device>();
    EXPECT_EQ(device.SystemMemoryMegabytes(), 3072);
    EXPECT_EQ(device.ScreenRefreshRate(), 90);
    EXPECT_EQ(device.Reachability(), NetworkReachability::NotReachable);
    EXPECT_TRUE(device.IsMobilePlatform());
    EXPECT_TRUE(engine.Faults().empty());
}

TEST(Device, ABadSettingIsReportedWithItsPlaceAndTheDefaultKept) {
    TempProject project;
    // One value has the wrong type and the other is a string outside the accepted words; each must
    // yield its own fault and leave the other setting's handling alone.
    project.Write("scenes/settings.json", R"({"headlessDevice": {"systemMemoryMB": "lots", "reachability": "wifi"}})");
    EngineOptions options;
    options.projectDir = project.Dir();
    Engine engine(options);
    Device& device = engine.Module<Device>();
    EXPECT_EQ(device.SystemMemoryMegabytes(), 4096);
    EXPECT_EQ(device.Reachability(), NetworkReachability::LocalNetwork);
    ASSERT_EQ(engine.Faults().size(), 2u);
    // A fault names the file, then the path of the value inside the JSON, then what was expected
    // and found.
    EXPECT_EQ(engine.Faults()[0], "scenes/settings.json: /headlessDevice/systemMemoryMB: expected a number, found \"lots\"");
    EXPECT_EQ(engine.Faults()[1],
              "scenes/settings.json: /headlessDevice/reachability: expected none, carrier or local-network, found \"wifi\"");
}

// A windowed run hands the address to the platform's opener (xdg-open on
// Linux) as its one argument, with nothing a shell would expand; here a
// stand-in opener on PATH writes down what it was given.
TEST(Device, AWindowedRunHandsTheAddressToTheDesktopOpener) {
    TempProject project;
    const std::filesystem::path seen = project.Dir() / "seen";
    // printf reuses its format for each argument, so the script writes two lines: how many
    // arguments it got, then the first one. It writes to a .part file and renames it, so once the
    // awaited file exists it is complete.
    const std::filesystem::path opener = project.Write(
        "bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + seen.string() + ".part' && mv '" +
                            seen.string() + ".part' '" + seen.string() + "'\n");
    // Without the execute permission the search through PATH would not run the script.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // Copied into a string because the setenv below may invalidate what getenv returned.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", ((project.Dir() / "bin").string() + ":" + path).c_str(), 1);
    EngineOptions options;
    options.headless = false;
    Engine engine(options);
    // A shell would end the command at the ampersand, so the address arriving whole shows that
    // none took it apart.
    const std::string address = "https://furrow.example/a?b=1&c=2#top";
    EXPECT_TRUE(engine.Module<Device>().OpenUrl(address));
    // Restored as soon as the call returns, so that later tests search the usual directories.
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(engine.Settings().openedUrls, address);
    // The opener runs on its own; it is given a few seconds to write.
    for (int i = 0; i < 500 && !std::filesystem::exists(seen); ++i) usleep(10000);
    // The wait above is at most 500 steps of 10 ms, five seconds. If the file never came, both
    // reads leave their strings empty and the comparisons fail.
    std::ifstream in(seen);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, address);
}

// Every value differs from the engine's default, so a setter that does
// nothing shows; the logger switch and quit are seen by what they do.
TEST(Device, SettingsGoToTheEngineAndQuitEndsTheRun) {
    Engine engine;
    Device& device = engine.Module<Device>();
    // A copy taken before the setters run, so it keeps the values the engine started with.
    const EngineSettings defaults = engine.Settings();
    device.SetTargetFrameRate(30);
    device.SetVSyncCount(0);
    device.SetSleepTimeout(Device::kNeverSleep);
    device.SetLoggerEnabled(false);
    // Guards the test itself: should a default ever become 30, this fails, where the later check
    // would pass without the setter doing anything.
    EXPECT_NE(defaults.targetFrameRate, 30);
    EXPECT_NE(defaults.vSyncCount, 0);
    EXPECT_NE(defaults.sleepTimeout, Device::kNeverSleep);
    EXPECT_TRUE(defaults.loggerEnabled);
    EXPECT_EQ(engine.Settings().targetFrameRate, 30);
    EXPECT_EQ(engine.Settings().vSyncCount, 0);
    EXPECT_EQ(engine.Settings().sleepTimeout, Device::kNeverSleep);
    engine.Log("while the logger is off");
    EXPECT_TRUE(engine.LogLines().empty());
    device.SetLoggerEnabled(true);
    engine.Log("back on");
    // The line logged while the switch was off is lost for good, not held until it is back on.
    EXPECT_EQ(engine.LogLines(), std::vector<std::string>{"back on"});
    EXPECT_FALSE(engine.QuitRequested());
    // Quit only has to raise the request; no frame is run here to act on it.
    device.Quit();
    EXPECT_TRUE(engine.QuitRequested());
}

// Resident pages of this process, from the kernel's own count (unused where
// the test below is skipped).
[[maybe_unused]] long ResidentPages() {
    // The first two numbers in statm are the total and the resident size, both in pages. If the
    // file can't be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident;
}

// Freed heap memory below a block still in use stays with the process until
// it is given back; the game asks for that after loading a scene.
TEST(Device, CollectGarbageGivesFreedMemoryBack) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    // AddressSanitizer replaces the allocator, and other C libraries manage their heaps in their
    // own ways, so the measurement would mean nothing there.
    GTEST_SKIP() << "only the C library's own heap is given back";
#else
    Engine engine;
    Device& device = engine.Module<Device>();
    // 64 KB stays below glibc's default threshold of 128 KB, above which a block gets a mapping of
    // its own that goes back to the system as soon as it is freed.
    constexpr size_t kBlock = 64 * 1024, kBlocks = 512;  // 32 MB, each block on the heap itself
    std::vector<std::unique_ptr<char[]>> blocks;
    for (size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(std::make_unique<char[]>(kBlock));
        // Writing to the whole block makes its pages resident, so there is something to give back.
        std::memset(blocks.back().get(), 1, kBlock);
    }
    auto pin = std::make_unique<char[]>(kBlock);  // keeps the freed space from the heap's top
    blocks.clear();
    // Measured after the blocks are freed, so that memory free returns by itself is not credited
    // to CollectGarbage.
    const long before = ResidentPages();
    device.CollectGarbage();
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Half of the 32 MB is enough, since other allocations and page boundaries make the exact
    // figure vary. With 4 KB pages that means more than 4096 pages.
    EXPECT_GT((before - ResidentPages()) * pageSize, static_cast<long>(kBlock * kBlocks / 2));
    // The pin has to live until the measurement is over; released earlier, it would let the heap
    // shrink from the top.
    pin.reset();
#endif
}

TEST(BuildSettings, ABrokenFileIsReportedAndDefaultsApply) {
    TempProject project;
    project.Write("scenes/settings.json", "{\"links\": ");
    EngineOptions options;
    options.projectDir = project.Dir();
    Engine engine(options);
    BuildSettings& settings = engine.Module<BuildSettings>();
    // With nothing readable in the file, the lookup has to return the fallback passed in.
    EXPECT_EQ(settings.String("/links/privacy", "none"), "none");
    ASSERT_EQ(engine.Faults().size(), 1u);
    EXPECT_TRUE(engine.Faults()[0].starts_with("scenes/settings.json:1:11: syntax error")) << engine.Faults()[0];
}

TEST(BuildSettings, TheShippedFileHoldsTheMenuAddressesAndTheSlotTable) {
    EngineOptions options;
    options.projectDir = FURROW_TEST_DIR "/..";
    Engine engine(options);
    BuildSettings& settings = engine.Module<BuildSettings>();
    // Runs the shipped addresses through the check for a problem, so a link the game would refuse
    // to open is caught here and not in the menu.
    for (const char* link : {"/links/nextGame", "/links/privacy", "/links/moreGames", "/links/rateUs"}) {
        std::string address = settings.String(link);
        EXPECT_EQ(WebAddressProblem(address), "") << link << ": " << address;
    }
    // The slot numbers used by advert commands are looked up in this table, and slot 1 is one that
    // the scenario tests rely on.
    ASSERT_NE(settings.Find("/adverts/slots"), nullptr);
    EXPECT_EQ(settings.String("/adverts/slots/1/kind"), "medium-rectangle");
    EXPECT_TRUE(engine.Faults().empty());
}

}  // namespace
}  // namespace furrow::testing
