#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../FileBytes.h"
#include "TempProject.h"
#include "platform/core/LogFile.h"

namespace furrow::testing {
namespace {

// Ten-byte lines into files of at most 100 bytes, two old ones kept: of 50
// lines the newest 30 stand, ten a file, and the oldest are gone.
TEST(CappedLogFile, RotatesPastItsCapKeepingTheNewestFiles) {
    TempProject project;
    const std::filesystem::path file = project.Dir() / "logs" / "game.log";
    CappedLogFile log(file, 100, 2);
    auto line = [](int n) {
        std::string text = "line " + std::to_string(n);
        return text + std::string(9 - text.size(), '.');
    };
    for (int n = 0; n < 50; ++n) ASSERT_TRUE(log.Append(line(n)));
    std::string newest, middle, oldest;
    for (int n = 20; n < 30; ++n) oldest += line(n) + "\n";
    for (int n = 30; n < 40; ++n) middle += line(n) + "\n";
    for (int n = 40; n < 50; ++n) newest += line(n) + "\n";
    EXPECT_EQ(FileBytes(file), newest);
    EXPECT_EQ(FileBytes(file.string() + ".1"), middle);
    EXPECT_EQ(FileBytes(file.string() + ".2"), oldest);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".3"));

    // A later run goes on where this one stopped: the file is full.
    CappedLogFile later(file, 100, 2);
    ASSERT_TRUE(later.Append(line(50)));
    EXPECT_EQ(FileBytes(file), line(50) + "\n");
    EXPECT_EQ(FileBytes(file.string() + ".1"), newest);
}

TEST(CappedLogFile, ALogThatCannotBeWrittenSaysSoAndStopsTrying) {
    TempProject project;
    std::filesystem::create_directories(project.Dir() / "game.log");  // a folder where the file should be
    CappedLogFile log(project.Dir() / "game.log");
    EXPECT_FALSE(log.Append("first"));
    EXPECT_TRUE(log.Failed());
    EXPECT_FALSE(log.Append("second"));
}

}  // namespace
}  // namespace furrow::testing
