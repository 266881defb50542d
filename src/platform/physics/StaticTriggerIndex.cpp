#include "platform/physics/StaticTriggerIndex.h"

#include <algorithm>

namespace furrow {

StaticTriggerIndex::CellRange StaticTriggerIndex::CellsOf(Vector3 min, Vector3 max) const {
    auto cell = [this](float v) {
        // Far-off coordinates clamp to the grid's edge rather than overflow;
        // within it, truncating and stepping down below zero is the floor.
        double c = std::clamp(static_cast<double>(v) / cellSize_, -1e9, 1e9);
        auto truncated = static_cast<int32_t>(c);
        return c < truncated ? truncated - 1 : truncated;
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
    // The stamp restarts at 0, a value no query uses, so a reused index is not mistaken for one
    // already met.
    e = Entry{slot, min, max, CellsOf(min, max), false, 0};
    Link(index);
    Changed(e.large ? kEverywhere : e.cells);
    return index;
}

void StaticTriggerIndex::Move(int32_t index, Vector3 min, Vector3 max) {
    Entry& e = entries_[index];
    e.min = min;
    e.max = max;
    CellRange cells = CellsOf(min, max);
    // No list changes here, so no version is spent: kept neighbourhoods hold indices and test the
    // new box themselves.
    if (cells == e.cells) return;
    if (e.large || cells.Count() > kMaxCells) {
        // Unlink finds the lists through the old cells and large flag, so it must run before
        // either is replaced.
        Unlink(index);
        e.cells = cells;
        Link(index);
        Changed(kEverywhere);
        return;
    }
    Changed({std::min(e.cells.x0, cells.x0), std::min(e.cells.z0, cells.z0), std::max(e.cells.x1, cells.x1),
             std::max(e.cells.z1, cells.z1)});
    // A volume walking over the grid steps into a row or column of cells at
    // a time: only the cells it left and the ones it entered change.
    CellRange old = e.cells;
    ForEachCell(old, [&](int32_t x, int32_t z) {
        if (!cells.Contains(x, z)) DropFromCell(index, x, z);
    });
    ForEachCell(cells, [&](int32_t x, int32_t z) {
        if (!old.Contains(x, z)) cells_[Key(x, z)].push_back(index);
    });
    e.cells = cells;
}

void StaticTriggerIndex::Remove(int32_t index) {
    Changed(entries_[index].large ? kEverywhere : entries_[index].cells);
    Unlink(index);
    entries_[index].slot = nullptr;
    free_.push_back(index);
}

void StaticTriggerIndex::Changed(CellRange cells) {
    ++version_;
    if (changes_.size() == kChangesKept) changes_.erase(changes_.begin());
    changes_.push_back({version_, cells});
}

bool StaticTriggerIndex::ChangedSince(uint64_t version, CellRange cells) const {
    // The log must still hold the change right after `version`. After 40 changes it spans versions
    // 10 to 41: a caller at 9 can be answered, one at 8 must gather again.
    if (changes_.empty() || changes_.front().version > version + 1) return true;
    for (const Change& change : changes_) {
        if (change.version > version && change.cells.Meets(cells)) return true;
    }
    return false;
}

void StaticTriggerIndex::Link(int32_t index) {
    Entry& e = entries_[index];
    e.large = e.cells.Count() > kMaxCells;
    if (e.large) {
        large_.push_back(index);
        return;
    }
    ForEachCell(e.cells, [&](int32_t x, int32_t z) { cells_[Key(x, z)].push_back(index); });
}

void StaticTriggerIndex::Unlink(int32_t index) {
    Entry& e = entries_[index];
    if (e.large) {
        DropFrom(large_, index);
        return;
    }
    ForEachCell(e.cells, [&](int32_t x, int32_t z) { DropFromCell(index, x, z); });
}

// An emptied cell keeps its list: walkers step in and out of the same cells
// all the time, and a list made again each time costs an allocation.
void StaticTriggerIndex::DropFromCell(int32_t index, int32_t x, int32_t z) {
    auto it = cells_.find(Key(x, z));
    if (it != cells_.end()) DropFrom(it->second, index);
}

void StaticTriggerIndex::DropFrom(std::vector<int32_t>& list, int32_t index) {
    auto it = std::find(list.begin(), list.end(), index);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

}  // namespace furrow
