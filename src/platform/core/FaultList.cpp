/*
 * Counts each distinct fault text once, with a hash map from text to its index in a vector that
 * keeps first-found order.
 */
#include "platform/core/FaultList.h"

namespace furrow {

void FaultList::Add(std::string fault) {
    ++count_;
    // The size before the push is the index the new entry gets.
    const auto [at, fresh] = positions_.try_emplace(std::move(fault), entries_.size());
    if (fresh) {
        entries_.push_back({&at->first, 1});
    } else {
        ++entries_[at->second].times;
    }
}

std::vector<std::string> FaultList::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        lines.push_back(entry.times == 1 ? *entry.text : *entry.text + " (" + std::to_string(entry.times) + " times)");
    }
    return lines;
}

}  // namespace furrow
