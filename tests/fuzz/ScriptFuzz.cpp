// Any bytes as a scenario script, split line by line as the runner splits
// them: a bad line is an error message, never a crash.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/scenario/ScenarioRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(script, line);) {
        try {
            furrow::SplitScenarioLine(line);
        } catch (const std::exception&) {
            // A refused line is the parser's answer, not a finding.
        }
    }
    return 0;
}
