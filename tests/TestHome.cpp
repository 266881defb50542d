// Every process of the test suite, and each game it runs, keeps settings,
// saves and logs in a folder of its own, removed at the end: no test reads
// or writes the player's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace furrow::testing {
namespace {

class TestHome : public ::testing::Environment {
public:
    void SetUp() override {
        home_ = std::filesystem::temp_directory_path() / ("furrow-test-home-" + std::to_string(getpid()));
        for (auto [variable, folder] : {std::pair{"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
                                        {"XDG_STATE_HOME", "state"}}) {
            setenv(variable, (home_ / folder).c_str(), 1);
        }
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

private:
    std::filesystem::path home_;
};

[[maybe_unused]] ::testing::Environment* const home = ::testing::AddGlobalTestEnvironment(new TestHome);

}  // namespace
}  // namespace furrow::testing
