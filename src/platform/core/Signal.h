/*
 * Lets code subscribe callbacks to an event and end the subscription through a movable handle.
 * Connect shares a slot between the signal's list and the returned Connection, and Emit calls the
 * slots in the order they were connected.
 */
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace furrow {

// Ends a listener's subscription when it goes out of scope.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    // A moved-from std::function may still hold its target, so it is cleared to keep the old
    // handle from disconnecting.
    Connection(Connection&& other) noexcept : disconnect_(std::move(other.disconnect_)) { other.disconnect_ = nullptr; }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::move(other.disconnect_);
            other.disconnect_ = nullptr;
        }
        return *this;
    }
    ~Connection() { Disconnect(); }
    void Disconnect() {
        // Emptied before the call, so a repeated or nested Disconnect does nothing.
        if (disconnect_) std::exchange(disconnect_, nullptr)();
    }

private:
    std::function<void()> disconnect_;
};

// A list of listeners. Emitting runs over a snapshot, so a listener may
// connect or disconnect others (or itself) while it runs.
template <class... Args>
class Signal {
public:
    Signal() : slots_(std::make_shared<Slots>()) {}

    [[nodiscard]] Connection Connect(std::function<void(Args...)> listener) {
        auto slot = std::make_shared<Slot>(Slot{std::move(listener), true});
        slots_->push_back(slot);
        // Held weakly, so a Connection may outlive its Signal.
        std::weak_ptr<Slots> weakSlots = slots_;
        return Connection([weakSlots, slot] {
            slot->live = false;
            if (auto slots = weakSlots.lock()) std::erase(*slots, slot);
        });
    }

    void Emit(Args... args) const {
        auto snapshot = *slots_;
        for (const auto& slot : snapshot) {
            // Skips a listener that an earlier one disconnected during this same emit.
            if (slot->live) slot->listener(args...);
        }
    }

    bool Empty() const { return slots_->empty(); }

private:
    struct Slot {
        std::function<void(Args...)> listener;
        bool live;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;
    std::shared_ptr<Slots> slots_;
};

}  // namespace furrow
