#pragma once

#include <string>

namespace furrow {

// What a loading panel shows for a background load's progress: 0.9, where a
// load waits to be let in, reads "100%".
std::string LoadingPercentText(float progress);

}  // namespace furrow
