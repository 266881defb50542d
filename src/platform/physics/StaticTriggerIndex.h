#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace furrow {

struct ColliderSlot;

// A uniform grid over the ground plane (x, z) holding the static trigger
// volumes: the thousands of field patches and the few large areas. A moving
// volume asks for the cells under its box and meets only what lies there,
// so a query costs what it overlaps, not what the field holds. Volumes much
// larger than a cell are kept in a short list that every query checks.
class StaticTriggerIndex {
    struct CellRange {
        int32_t x0, z0, x1, z1;
        int64_t Count() const { return int64_t(x1 - x0 + 1) * (z1 - z0 + 1); }
        bool Contains(int32_t x, int32_t z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
        bool Meets(const CellRange& o) const { return x0 <= o.x1 && o.x0 <= x1 && z0 <= o.z1 && o.z0 <= z1; }
        bool operator==(const CellRange&) const = default;
    };

public:
    // What one moving volume keeps between steps: the entries in the cells
    // under it, in a flat array. While it stays over the same cells and no
    // entry joins, leaves or changes cells there, a query walks only this
    // array (a walker changing cells across the field leaves it be).
    class Neighbourhood {
        friend class StaticTriggerIndex;
        CellRange cells{0, 0, -1, -1};
        uint64_t version = 0;  // the index's, when gathered; the index starts at 1
        std::vector<int32_t> entries;
    };

    explicit StaticTriggerIndex(float cellSize = 2.0f) : cellSize_(cellSize) {}

    int32_t Insert(ColliderSlot* slot, Vector3 min, Vector3 max);
    void Move(int32_t entry, Vector3 min, Vector3 max);
    void Remove(int32_t entry);
    size_t Size() const { return entries_.size() - free_.size(); }

    // Calls visit(slot) once for every entry whose box overlaps [min, max];
    // `visit` must not change the index.
    template <class Visit>
    void Query(Vector3 min, Vector3 max, Visit&& visit);
    // The same for a volume that asks every step, through what it kept.
    template <class Visit>
    void Query(Vector3 min, Vector3 max, Neighbourhood& near, Visit&& visit);

private:
    struct Entry {
        ColliderSlot* slot = nullptr;
        Vector3 min, max;
        CellRange cells{};
        bool large = false;
        uint32_t stamp = 0;  // the last query that met it
    };
    // What a change to the short list touches: every query meets those volumes.
    static constexpr CellRange kEverywhere{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    // Larger than this many cells, a volume goes to the short list.
    static constexpr int64_t kMaxCells = 16;

    CellRange CellsOf(Vector3 min, Vector3 max) const;
    // Calls onOverlap(entry) once for every entry in `range` or the short
    // list whose box overlaps [min, max].
    template <class Meet>
    void Query(Vector3 min, Vector3 max, CellRange range, Meet&& onOverlap);
    static uint64_t Key(int32_t x, int32_t z) {
        return (uint64_t(uint32_t(x)) << 32) | uint32_t(z);
    }
    // Counts a change to the cell lists and the large list, touching `cells`.
    void Changed(CellRange cells);
    // Whether a change since `version` touched `cells` (or the log no longer reaches back that far).
    bool ChangedSince(uint64_t version, CellRange cells) const;
    void Link(int32_t entry);
    void Unlink(int32_t entry);
    void DropFromCell(int32_t entry, int32_t x, int32_t z);
    static void DropFrom(std::vector<int32_t>& list, int32_t entry);
    template <class Visit>
    static void ForEachCell(CellRange range, Visit&& visit) {
        for (int32_t x = range.x0; x <= range.x1; ++x) {
            for (int32_t z = range.z0; z <= range.z1; ++z) visit(x, z);
        }
    }
    static bool Overlaps(const Entry& e, Vector3 min, Vector3 max) {
        return e.min.x <= max.x && min.x <= e.max.x && e.min.y <= max.y && min.y <= e.max.y && e.min.z <= max.z &&
               min.z <= e.max.z;
    }

    float cellSize_;
    std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
    std::vector<Entry> entries_;
    std::vector<int32_t> free_;
    std::vector<int32_t> large_;
    uint32_t stamp_ = 0;
    uint64_t version_ = 1;  // changes whenever an entry joins, leaves or changes cells
    // The last few changes, oldest first: the version each made and the cells it touched.
    struct Change {
        uint64_t version;
        CellRange cells;
    };
    static constexpr size_t kChangesKept = 32;
    std::vector<Change> changes_;
};

template <class Visit>
void StaticTriggerIndex::Query(Vector3 min, Vector3 max, Visit&& visit) {
    Query(min, max, CellsOf(min, max), [&](const Entry& e) { visit(e.slot); });
}

template <class Meet>
void StaticTriggerIndex::Query(Vector3 min, Vector3 max, CellRange range, Meet&& onOverlap) {
    if (++stamp_ == 0) {
        for (Entry& e : entries_) e.stamp = 0;
        stamp_ = 1;
    }
    auto meet = [&](int32_t index) {
        Entry& e = entries_[static_cast<size_t>(index)];
        if (e.stamp == stamp_) return;
        e.stamp = stamp_;
        if (Overlaps(e, min, max)) onOverlap(e);
    };
    for (int32_t index : large_) meet(index);
    if (range.Count() > static_cast<int64_t>(cells_.size())) {
        // A box wider than the occupied field: walking the cells there are is shorter.
        for (const auto& [key, list] : cells_) {
            int32_t x = static_cast<int32_t>(key >> 32), z = static_cast<int32_t>(key & 0xffffffffu);
            if (x < range.x0 || x > range.x1 || z < range.z0 || z > range.z1) continue;
            for (int32_t index : list) meet(index);
        }
        return;
    }
    for (int32_t x = range.x0; x <= range.x1; ++x) {
        for (int32_t z = range.z0; z <= range.z1; ++z) {
            auto it = cells_.find(Key(x, z));
            if (it == cells_.end()) continue;
            for (int32_t index : it->second) meet(index);
        }
    }
}

template <class Visit>
void StaticTriggerIndex::Query(Vector3 min, Vector3 max, Neighbourhood& near, Visit&& visit) {
    CellRange range = CellsOf(min, max);
    if (range == near.cells && near.version != version_ && !ChangedSince(near.version, range)) near.version = version_;
    if (range != near.cells || near.version != version_) {
        near.cells = range;
        near.version = version_;
        near.entries.clear();
        // Every entry in the cells, whatever its box: the box is tested below.
        constexpr float kFarOff = 1e30f;
        Query({-kFarOff, -kFarOff, -kFarOff}, {kFarOff, kFarOff, kFarOff}, range, [&](const Entry& e) {
            near.entries.push_back(static_cast<int32_t>(&e - entries_.data()));
        });
    }
    for (int32_t index : near.entries) {
        const Entry& e = entries_[static_cast<size_t>(index)];
        if (Overlaps(e, min, max)) visit(e.slot);
    }
}

}  // namespace furrow
