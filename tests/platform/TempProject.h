/*
 * Gives a test its own directory on disk for as long as one object lives: the constructor makes it
 * under the system's temporary folder, Write and Scenes fill it, and the destructor deletes it.
 * Whatever uses the path must be done with it by then.
 */
#pragma once

// A throwaway project folder with scenes/ for tests that load scene files.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace furrow::testing {

class TempProject {
public:
    TempProject() {
        std::random_device seed;
        dir_ = std::filesystem::temp_directory_path() / ("furrow-test-" + std::to_string(seed()));
        std::filesystem::create_directories(dir_ / "scenes");
    }
    ~TempProject() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // A copy would delete the folder while the first object still uses it.
    TempProject(const TempProject&) = delete;
    TempProject& operator=(const TempProject&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file;
    }
    // A scene file under scenes/ plus its entry in scenes/build.json.
    void Scenes(const std::vector<std::pair<std::string, std::string>>& scenes) const {
        // The index is the position in the list: scenes A and B are listed with indexes 0 and 1.
        std::string list = "[";
        for (size_t i = 0; i < scenes.size(); ++i) {
            list += (i ? ", " : "") + std::string("{\"name\": \"") + scenes[i].first + "\", \"index\": " + std::to_string(i) + "}";
            Write("scenes/" + scenes[i].first + ".json", scenes[i].second);
        }
        Write("scenes/build.json", list + "]");
    }

private:
    std::filesystem::path dir_;
};

}  // namespace furrow::testing
