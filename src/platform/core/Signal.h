#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace furrow {

namespace signal_detail {

// What a connection asks of its signal's listener list, whatever the
// listeners take.
class Listeners {
public:
    virtual void Disconnect(const void* slot) = 0;

protected:
    ~Listeners() = default;
};

}  // namespace signal_detail

// Ends a listener's subscription when it goes out of scope. It holds its
// signal's list only weakly, so it may outlive the signal.
class Connection {
public:
    Connection() = default;
    Connection(Connection&& other) noexcept
        : listeners_(std::move(other.listeners_)), slot_(std::exchange(other.slot_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            listeners_ = std::move(other.listeners_);
            slot_ = std::exchange(other.slot_, nullptr);
        }
        return *this;
    }
    ~Connection() { Disconnect(); }
    void Disconnect() {
        if (auto listeners = std::exchange(listeners_, {}).lock()) listeners->Disconnect(slot_);
    }

private:
    template <class, class...>
    friend class Signal;
    Connection(std::weak_ptr<signal_detail::Listeners> listeners, const void* slot)
        : listeners_(std::move(listeners)), slot_(slot) {}

    std::weak_ptr<signal_detail::Listeners> listeners_;
    const void* slot_ = nullptr;
};

// A list of listeners: anyone may connect, only `Owner` may emit. Emitting
// walks the list in place and allocates nothing, and a listener may connect
// or disconnect others (or itself) while it runs: one connected is called
// only by emits that start after that (a nested one included), one
// disconnected is not called again, and emits may nest. A disconnected
// listener stays in the list, unused, until the outermost emit ends, so
// none is destroyed while it runs.
template <class Owner, class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection Connect(std::function<void(Args...)> listener) {
        list_->slots.push_back(std::make_unique<Slot>(std::move(listener)));
        ++list_->live;
        return Connection(list_, list_->slots.back().get());
    }

    bool Empty() const { return list_->live == 0; }

private:
    friend Owner;

    struct Slot {
        explicit Slot(std::function<void(Args...)> l) : listener(std::move(l)) {}
        std::function<void(Args...)> listener;
        bool live = true;
    };

    struct List final : signal_detail::Listeners {
        // Each slot on its own, so one stays put while it runs even if a
        // listener connects another and the vector grows.
        std::vector<std::unique_ptr<Slot>> slots;
        size_t live = 0;
        int emitting = 0;  // emits under way, nested ones included
        bool holes = false;

        void Disconnect(const void* slot) override {
            auto found = std::ranges::find_if(slots, [slot](const auto& s) { return s.get() == slot; });
            if (found == slots.end() || !(*found)->live) return;
            (*found)->live = false;
            --live;
            if (emitting > 0) {
                holes = true;
                return;
            }
            // Out of the list before it goes: a listener's captures may hold
            // connections to this same list.
            std::unique_ptr<Slot> gone = std::move(*found);
            slots.erase(found);
        }

        // Moves the disconnected slots to the back, keeping the others in
        // order, then lets them go one at a time, for the same reason.
        void CloseHoles() {
            holes = false;
            size_t kept = 0;
            for (auto& slot : slots) {
                if (slot->live) std::swap(slots[kept++], slot);
            }
            while (!slots.empty() && !slots.back()->live) {
                std::unique_ptr<Slot> gone = std::move(slots.back());
                slots.pop_back();
            }
        }
    };

    // Counts an emit under way; the last to end closes the holes.
    struct Walk {
        explicit Walk(List& l) : list(l) { ++list.emitting; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ~Walk() {
            if (--list.emitting == 0 && list.holes) list.CloseHoles();
        }
        List& list;
    };

    void Emit(Args... args) const {
        // Held so that a listener may end the signal itself while it runs.
        const std::shared_ptr<List> list = list_;
        Walk walk(*list);
        // Listeners connected from here on sit past `count`.
        const size_t count = list->slots.size();
        for (size_t i = 0; i < count; ++i) {
            Slot& slot = *list->slots[i];
            if (slot.live) slot.listener(args...);
        }
    }

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace furrow
