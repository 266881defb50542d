#include "platform/physics/StaticTriggerIndex.h"

#include <algorithm>

namespace furrow {

StaticTriggerIndex::CellRange StaticTriggerIndex::CellsOf(Vector3 min, Vector3 max) const {
    auto cell = [this](float v) {
        // Far-off coordinates clamp to the grid's edge rather than overflow.
        double c = std::floor(static_cast<double>(v) / cellSize_);
        c = std::clamp(c, -1e9, 1e9);
        return static_cast<int32_t>(c);
    };
    return {cell(min.x), cell(min.z), cell(max.x), cell(max.z)};
}

int32_t StaticTriggerIndex::Insert(ColliderSlot* slot, Vector3 min, Vector3 max) {
    int32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<int32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    e = Entry{slot, min, max, CellsOf(min, max), false, 0};
    ++version_;
    Link(index);
    return index;
}

void StaticTriggerIndex::Move(int32_t index, Vector3 min, Vector3 max) {
    Entry& e = entries_[index];
    CellRange cells = CellsOf(min, max);
    if (cells == e.cells) {
        e.min = min;
        e.max = max;
        return;
    }
    ++version_;
    Unlink(index);
    e.min = min;
    e.max = max;
    e.cells = cells;
    Link(index);
}

void StaticTriggerIndex::Remove(int32_t index) {
    ++version_;
    Unlink(index);
    entries_[index].slot = nullptr;
    free_.push_back(index);
}

void StaticTriggerIndex::Link(int32_t index) {
    Entry& e = entries_[index];
    e.large = e.cells.Count() > kMaxCells;
    if (e.large) {
        large_.push_back(index);
        return;
    }
    for (int32_t x = e.cells.x0; x <= e.cells.x1; ++x) {
        for (int32_t z = e.cells.z0; z <= e.cells.z1; ++z) cells_[Key(x, z)].push_back(index);
    }
}

void StaticTriggerIndex::Unlink(int32_t index) {
    Entry& e = entries_[index];
    auto drop = [index](std::vector<int32_t>& list) {
        auto it = std::find(list.begin(), list.end(), index);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    };
    if (e.large) {
        drop(large_);
        return;
    }
    for (int32_t x = e.cells.x0; x <= e.cells.x1; ++x) {
        for (int32_t z = e.cells.z0; z <= e.cells.z1; ++z) {
            auto it = cells_.find(Key(x, z));
            if (it == cells_.end()) continue;
            drop(it->second);
            if (it->second.empty()) cells_.erase(it);
        }
    }
}

}  // namespace furrow
