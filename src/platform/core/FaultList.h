#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace furrow {

// Faults in the order they are found, each told once: the same fault at the
// same place (a broken prefab that hundreds of instances use) is kept once,
// with the number of times it was found.
class FaultList {
public:
    void Add(std::string fault);
    // Every fault added, repeats included.
    size_t Count() const { return count_; }
    // One line per distinct fault, in the order first found; one found more
    // than once ends with " (N times)".
    std::vector<std::string> Lines() const;

private:
    struct Entry {
        const std::string* text;  // the key in positions_, which stays put
        size_t times;
    };
    std::unordered_map<std::string, size_t> positions_;
    std::vector<Entry> entries_;
    size_t count_ = 0;
};

}  // namespace furrow
