#pragma once

// Runs the furrow executable in a shell, as a player or a script would,
// with every argument quoted by the test itself.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace furrow::testing {

struct Outcome {
    int status;
    std::string output;  // standard output and error together
};

// Runs a shell command; its status and standard output.
inline Outcome RunCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    Outcome outcome{-1, {}};
    if (!pipe) return outcome;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) outcome.output.append(buffer.data(), n);
    int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// `environment` goes in front of the command, e.g. "env SDL_VIDEODRIVER=offscreen".
inline Outcome RunFurrow(const std::string& arguments, const std::string& environment = "") {
    return RunCommand(environment + " " + std::string(FURROW_BINARY) + " " + arguments + " 2>&1");
}

struct Streams {
    int status;
    std::string out;  // standard output alone
    std::string err;  // standard error alone
};

// The same, with the two streams kept apart.
inline Streams RunFurrowApart(const std::string& arguments, const std::string& environment = "") {
    static int runs = 0;
    const std::filesystem::path errors = std::filesystem::temp_directory_path() /
                                         ("furrow-stderr-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
    Outcome outcome =
        RunCommand(environment + " " + std::string(FURROW_BINARY) + " " + arguments + " 2>'" + errors.string() + "'");
    std::ifstream in(errors);
    Streams streams{outcome.status, outcome.output, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
    std::filesystem::remove(errors);
    return streams;
}

}  // namespace furrow::testing
