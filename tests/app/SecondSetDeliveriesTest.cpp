#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "../CaseName.h"
#include "../platform/TempProject.h"
#include "RunFurrow.h"

namespace furrow::testing {
namespace {

namespace fs = std::filesystem;

// One mission of the second level set, the road shortened: the driver
// boards at once, the tractor is put in the trolley bay (or at the pump),
// then with its load on the last stretch, from where it drives to the end.
struct Delivery {
    std::string name;
    int level;
    std::string intoBay;      // "X Z" of the bay's trigger, or of the pump
    bool fuelRun;             // a pump to fill at instead of a trolley
    std::string lastStretch;  // "X Z YAW" of the tractor
    std::string loadThere;    // "X Y Z YAW" of the load on its trolley, or "" on the fuel run
};
void PrintTo(const Delivery& c, std::ostream* out) { *out << c.name; }

std::string Script(const Delivery& d) {
    std::ostringstream s;
    s << "set-int GameMode 1\nset-int levelsCity " << d.level << "\nset-int LevelPassed " << d.level << "\n"
      << "load \"GamePlay 1\"\nwait 1.2\nclick $ActivityManager.InfoPanel/Ok\n"
      << "call $ActivityManager ActivityManager.OkBtnTrctrPnl\n"
      << "teleport $ActivityManager.Player " << d.intoBay.substr(0, d.intoBay.find(' ')) << " 0 "
      << d.intoBay.substr(d.intoBay.find(' ') + 1) << "\nframes 3\n";
    if (d.fuelRun) {
        s << "expect-active Panels/FuelPanel true\nwait-for Panels/FuelPanel SceneObject.activeSelf false 11\n";
    } else {
        s << "click $ActivityManager.AttachPnl/Ok\nwait 2\n";
    }
    std::istringstream pose(d.lastStretch);
    std::string x, z, yaw;
    pose >> x >> z >> yaw;
    s << "teleport $ActivityManager.Player " << x << " 0 " << z << " " << yaw << "\n";
    if (!d.fuelRun) s << "teleport \"CargoLevels/Cargo " << d.level << "/Load\" " << d.loadThere << "\n";
    s << "drive 1 0 0\nwait-for $ActivityManager.CompletedLevelPanel SceneObject.activeSelf true 20\n"
      << "expect-active $ActivityManager.FailPanel false\n"
      << "expect-int LevelPassed " << d.level + 1 << "\nexpect-int Coins 1000\n";
    return s.str();
}

class SecondSetDelivery : public ::testing::TestWithParam<Delivery> {};

TEST_P(SecondSetDelivery, ReachesTheCompletionPanel) {
    const Delivery& d = GetParam();
    TempProject project;
    const fs::path& dir = project.Dir();
    fs::path script = project.Write("delivery.scn", Script(d));
    Outcome outcome = RunFurrow("play --headless --script '" + script.string() + "' --save-dir '" +
                                (dir / "save").string() + "' --fresh");
    EXPECT_EQ(outcome.status, 0) << outcome.output << "\n" << Script(d);
}

INSTANTIATE_TEST_SUITE_P(
    App, SecondSetDelivery,
    ::testing::Values(Delivery{"Carts", 1, "300 16", false, "264 80 0", "264 1.5 75.5 0"},
                      Delivery{"Grains", 2, "600 18", false, "616 120 0", "616 1.4 115.5 0"},
                      Delivery{"FuelRun", 3, "900 60", true, "905.5 14.5 135", ""},
                      Delivery{"Playground", 4, "1200 16", false, "1240 70 0", "1240 1.9 65.2 0"}),
    CaseName());

}  // namespace
}  // namespace furrow::testing
