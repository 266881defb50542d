#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace furrow {

class Collider;
class Component;
class Rigidbody;
class SceneObject;

// Two participants by their ids, the lower first.
struct PairKey {
    uint64_t low = 0, high = 0;
    static PairKey Of(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }
    auto operator<=>(const PairKey&) const = default;
};

// Each step's pairs compared with the last step's: new pairs enter, pairs
// gone leave, and every current pair stays. A pair whose enter was never
// delivered leaves without a word. A pair found as held stays from step to
// step without being found again, until it is let go or forgotten: a
// finder that keeps what it met tells only what changed.
template <class Info>
class PairSet {
public:
    struct Entry {
        PairKey key;
        Info info;
        bool announced = false;  // its enter was delivered
        bool held = false;       // stays without being found again
    };

    void Found(PairKey key, const Info& info, bool held = false) { found_.push_back({key, info, false, held}); }
    // A held pair is no longer held: it leaves at the end of this step unless found in it.
    void LetGo(PairKey key) {
        if (Entry* entry = Find(key)) {
            entry->held = false;
            changed_ = true;
        }
    }

    // Ends the step: `current` becomes what was found (the first finding of
    // a pair wins); Entered() and Left() say what changed.
    void EndStep() {
        entered_.clear();
        left_.clear();
        ++drops_;
        // Only held pairs, and none let go: the step leaves the pairs as they were.
        auto held = [](const Entry& e) { return e.held; };
        if (found_.empty() && !changed_ && std::all_of(current_.begin(), current_.end(), held)) return;
        changed_ = false;
        SortFound();
        next_.clear();
        auto old = current_.begin();
        for (uint32_t index : order_) {
            Entry& now = found_[index];
            if (!next_.empty() && next_.back().key == now.key) continue;
            for (; old != current_.end() && old->key < now.key; ++old) CarryOrLeave(*old);
            if (old != current_.end() && old->key == now.key) {
                now.announced = old->announced;
                now.held = now.held || old->held;
                ++old;
            } else {
                entered_.push_back(now);
            }
            next_.push_back(now);
        }
        for (; old != current_.end(); ++old) CarryOrLeave(*old);
        current_.swap(next_);
        found_.clear();
    }
    const std::vector<Entry>& Entered() const { return entered_; }
    const std::vector<Entry>& Left() const { return left_; }

    Entry* Find(PairKey key) {
        auto it = std::lower_bound(current_.begin(), current_.end(), key,
                                   [](const Entry& e, PairKey k) { return e.key < k; });
        return it != current_.end() && it->key == key ? &*it : nullptr;
    }

    // Drops every pair of `id`, found this step or current; those already
    // announced go to `left`.
    void Forget(uint64_t id, std::vector<Entry>* left) {
        auto mine = [id](const Entry& e) { return e.key.low == id || e.key.high == id; };
        ++drops_;
        std::erase_if(found_, mine);
        std::erase_if(current_, [&](const Entry& e) {
            if (!mine(e)) return false;
            if (left && e.announced) left->push_back(e);
            return true;
        });
    }

    const std::vector<Entry>& Current() const { return current_; }
    // Counts the times pairs may have been dropped from Current().
    uint64_t Drops() const { return drops_; }

private:
    // A pair of the last step that was not found again.
    void CarryOrLeave(const Entry& old) {
        if (old.held) {
            next_.push_back(old);
        } else if (old.announced) {
            left_.push_back(old);
        }
    }

    // `order_`: the found pairs' indices by key, keeping the order of finding
    // among equal keys. A step finds a handful of pairs: their indices
    // sorted in place cost no buffer to allocate, and no entry moves.
    void SortFound() {
        order_.resize(found_.size());
        for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<uint32_t>(i);
        auto byKey = [this](uint32_t a, uint32_t b) { return found_[a].key < found_[b].key; };
        constexpr size_t kInPlace = 32;
        if (order_.size() > kInPlace) {
            std::stable_sort(order_.begin(), order_.end(), byKey);
            return;
        }
        for (auto it = order_.begin(); it != order_.end(); ++it) {
            std::rotate(std::upper_bound(order_.begin(), it, *it, byKey), it, it + 1);
        }
    }

    // Kept between steps so a step allocates nothing once they have grown.
    std::vector<Entry> current_;  // sorted by key
    std::vector<Entry> found_;
    std::vector<Entry> next_;  // the next current, while a step ends
    std::vector<uint32_t> order_;
    std::vector<Entry> entered_, left_;
    uint64_t drops_ = 0;
    bool changed_ = false;  // a pair was let go since the last step ended
};

// The trigger and collision callbacks of one physics world.
class ContactReport {
public:
    struct TriggerSide {
        Collider* collider = nullptr;
        SceneObject* object = nullptr;      // the collider's object
        SceneObject* bodyObject = nullptr;  // its body's object, if it has a body
    };
    struct TriggerPair {
        TriggerSide a, b;
    };
    struct ContactSide {
        SceneObject* object = nullptr;          // the body's object, or the static collider's
        SceneObject* colliderObject = nullptr;  // the collider of the first contact's object
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
    };
    struct ContactPair {
        ContactSide a, b;
        Vector3 point;
        Vector3 normal;            // from b towards a
        Vector3 relativeVelocity;  // a's minus b's
    };

    // Pairs found in this step; `a` goes with `idA`. A held trigger pair
    // stays until let go (see PairSet).
    void FoundTrigger(uint64_t idA, uint64_t idB, const TriggerPair& pair, bool held = false);
    void LetGoTrigger(uint64_t idA, uint64_t idB) { triggers_.LetGo(PairKey::Of(idA, idB)); }
    void FoundContact(uint64_t idA, uint64_t idB, const ContactPair& pair);
    // Ends the step and runs its callbacks: leaves, then enters, then stays,
    // triggers before collisions. Enters and stays of a pair that is gone by
    // the time they come (a callback switched one side off) are dropped.
    void Dispatch();
    // A collider or body left the world: its announced pairs leave at the
    // next dispatch, or go without a word when `silently` (a scene is going).
    void Forget(uint64_t id, bool silently);
    // A scene is going: what it still owed to leave is not said any more.
    void DropPendingLeaves();

    const std::vector<PairSet<TriggerPair>::Entry>& TriggerPairs() const { return triggers_.Current(); }
    const std::vector<PairSet<ContactPair>::Entry>& ContactPairs() const { return contacts_.Current(); }

    // The trigger stay receivers of the object last delivered to (a body's
    // object meets every patch under it in turn), kept while the same object
    // comes again with the same components and no pair was dropped since.
    struct StayReceivers {
        const SceneObject* object = nullptr;
        size_t components = 0;
        uint64_t drops = 0;
        size_t count = 0;
        std::array<Component*, 8> list{};
    };

private:
    PairSet<TriggerPair> triggers_;
    StayReceivers stayReceivers_;
    PairSet<ContactPair> contacts_;
    std::vector<PairSet<TriggerPair>::Entry> triggerLeaves_, triggerLeaving_;
    std::vector<PairSet<ContactPair>::Entry> contactLeaves_, contactLeaving_;
};

}  // namespace furrow
