#pragma once

// Runs the furrow executable in a shell, as a player or a script would,
// with every argument quoted by the test itself.

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace furrow::testing {

struct Outcome {
    int status;
    std::string output;  // standard output and error together
};

// `environment` goes in front of the command, e.g. "env SDL_VIDEODRIVER=offscreen".
inline Outcome RunFurrow(const std::string& arguments, const std::string& environment = "") {
    std::string command = environment + " " + std::string(FURROW_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Outcome outcome{-1, {}};
    if (!pipe) return outcome;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) outcome.output.append(buffer.data(), n);
    int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace furrow::testing
