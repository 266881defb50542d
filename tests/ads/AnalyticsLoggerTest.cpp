/*
 * Checks the event log that the analytics module keeps in the save directory, and what happens to
 * an event when its file or its name is bad. An accepted name goes two ways: into the list that
 * Events returns and, with a time stamp, into analytics.log. The file is read back while the
 * engine is still alive, so a line has to be on disk by the time LogEvent returns.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "../platform/TempProject.h"
#include "ads/AnalyticsLogger.h"
#include "platform/core/Engine.h"
#include "platform/core/LogFile.h"

namespace furrow::testing {
namespace {

// A file that cannot be opened gives an empty string, so a missing log shows up in the comparison
// that follows.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AnalyticsLogger, AppendsStampedEventsToTheSaveDirectory) {
    TempProject project;
    EngineOptions options;
    options.saveDir = project.Dir() / "save";
    {
        // An earlier run in its own scope, so the second engine finds a log already there and has
        // to add to it.
        Engine engine(options);
        engine.Module<AnalyticsLogger>().LogEvent("MainMenu");
    }
    Engine engine(options);
    AnalyticsLogger& logger = engine.Module<AnalyticsLogger>();
    logger.LogEvent("MainMenu");
    std::string log = Read(options.saveDir / "analytics.log");
    const std::string line = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z\tMainMenu\n)";
    // regex_match has to cover the whole text, so the {2} asks for exactly two lines: one from
    // each run and nothing else.
    EXPECT_TRUE(std::regex_match(log, std::regex("(" + line + "){2}"))) << log;
    // The list in memory holds this run's event alone, although the file has both.
    EXPECT_EQ(logger.Events(), (std::vector<std::string>{"MainMenu"}));
}

TEST(AnalyticsLogger, ALogThatCannotBeWrittenDoesNotStopTheGame) {
    TempProject project;
    std::filesystem::create_directories(project.Dir() / "save" / "analytics.log");  // a folder where the log should be
    EngineOptions options;
    options.saveDir = project.Dir() / "save";
    Engine engine(options);
    AnalyticsLogger& logger = engine.Module<AnalyticsLogger>();
    logger.LogEvent("MainMenu");
    logger.LogEvent("MainMenu");
    // The failure is told through WriteFailed and not as an engine fault, and both events stay in
    // memory.
    EXPECT_TRUE(logger.WriteFailed());
    EXPECT_EQ(logger.Events().size(), 2u);
    EXPECT_TRUE(engine.Faults().empty());
}

// A log grown to its cap in earlier runs is moved aside, not grown on.
TEST(AnalyticsLogger, TheLogIsCappedAndRotated) {
    TempProject project;
    // Filled exactly to the cap, so the next line no longer fits.
    const std::string full(CappedLogFile::kDefaultCap, '#');
    project.Write("save/analytics.log", full);
    EngineOptions options;
    options.saveDir = project.Dir() / "save";
    Engine engine(options);
    engine.Module<AnalyticsLogger>().LogEvent("MainMenu");
    // The old log moves aside whole and the new file starts with the one event.
    EXPECT_EQ(Read(options.saveDir / "analytics.log.1"), full);
    EXPECT_TRUE(std::regex_match(Read(options.saveDir / "analytics.log"), std::regex(R"([-:.\dTZ]+\tMainMenu\n)")));
}

TEST(AnalyticsLogger, NamesThatWouldBreakTheLogAreRefused) {
    Engine engine;
    AnalyticsLogger& logger = engine.Module<AnalyticsLogger>();
    // A newline would split an event over two lines and a tab would add a column, so both are
    // refused, as are an empty name and one a character over the limit.
    for (const std::string& name : {std::string(), std::string("Main\nMenu"), std::string("Tab\there"),
                                    std::string(AnalyticsLogger::kLongestName + 1, 'x')}) {
        logger.LogEvent(name);
    }
    EXPECT_TRUE(logger.Events().empty());
    ASSERT_EQ(engine.Faults().size(), 4u);
    // Faults come in the order of the names, so index 1 belongs to the name with the newline.
    EXPECT_EQ(engine.Faults()[1], "AnalyticsLogger: event not logged: the name holds a control character");
}

}  // namespace
}  // namespace furrow::testing
