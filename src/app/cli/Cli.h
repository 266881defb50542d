#pragma once

namespace furrow {

// The `furrow` executable: play, validate, save dump. Returns the exit status
// (0 success, 1 a failed run or faults found, 2 bad arguments).
int RunCli(int argc, char** argv);

}  // namespace furrow
