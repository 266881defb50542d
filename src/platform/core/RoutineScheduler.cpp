/*
 * Keeps suspended coroutines and delayed calls in two vectors and runs those that have come due by
 * the frame count and clocks in time_. A routine runs up to its first wait as it is started; Arm
 * turns each wait into a deadline, which ResumeDue later compares with the clock. Running code may
 * start or stop other routines, so a stopped entry is first marked and leaves the vector in
 * Compact, once depth_ is back to 0. A cancelled call is marked by a null owner and swept at the
 * end of RunDueCalls.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

namespace furrow {

namespace {
// Frame times add up with rounding; a wait that is due within this margin
// is due.
constexpr double kTolerance = 1e-9;
}  // namespace

// Entries hold bare handles, so suspended frames are freed here. Owners are not touched.
RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_) {
        if (e.handle) e.handle.destroy();
    }
}

void RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return;
    entries_.push_back(Entry{&owner, handle, 0, 0, WakeCondition::Clock::NextFrame});
    // Counted before the first step, because a routine that ends without waiting lowers the count
    // again inside Step.
    ++owner.routineCount_;
    Step(entries_.size() - 1);
}

bool RoutineScheduler::Step(size_t index) {
    Routine::Handle handle = entries_[index].handle;
    entries_[index].running = true;
    // While depth_ is above 0 no entry is erased, so index still names this routine after resume.
    ++depth_;
    handle.resume();
    --depth_;
    // The vector may have grown while the routine ran: look the entry up again.
    Entry& entry = entries_[index];
    entry.running = false;
    // Copied out first: the promise lives in the frame that destroy frees.
    std::exception_ptr failure = handle.promise().failure;
    if (handle.done() || entry.stopped || failure) {
        handle.destroy();
        entry.handle = {};
        // StopRoutines has already lowered the count for a stopped entry.
        if (!entry.stopped) --entry.owner->routineCount_;
        entry.stopped = true;
        needsCompact_ = true;
        if (depth_ == 0) Compact();
        if (failure) std::rethrow_exception(failure);
        return false;
    }
    Arm(entry);
    return true;
}

void RoutineScheduler::Arm(Entry& entry) {
    const WakeCondition& wake = entry.handle.promise().wake;
    entry.clock = wake.clock;
    // A wait begun in frame 10 ends in frame 11 at the earliest, even with 0 seconds.
    entry.readyFrame = time_.frameCount + 1;
    switch (wake.clock) {
        case WakeCondition::Clock::NextFrame: entry.deadline = 0; break;
        case WakeCondition::Clock::GameTime: entry.deadline = time_.time + wake.seconds; break;
        case WakeCondition::Clock::RealTime: entry.deadline = time_.realtime + wake.seconds; break;
    }
}

void RoutineScheduler::StopRoutines(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (Entry& e : entries_) {
        if (e.owner != &owner || e.stopped) continue;
        e.stopped = true;
        --owner.routineCount_;
        needsCompact_ = true;
        // A routine that stops its own owner is destroyed once it suspends.
        if (!e.running) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::ResumeDue() {
    ++depth_;
    // n is fixed up front: routines started during the pass have already run to their first wait.
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        const Entry& e = entries_[i];
        if (e.stopped || e.running || time_.frameCount < e.readyFrame) continue;
        bool due = e.clock == WakeCondition::Clock::NextFrame ||
                   (e.clock == WakeCondition::Clock::GameTime && time_.time + kTolerance >= e.deadline) ||
                   (e.clock == WakeCondition::Clock::RealTime && time_.realtime + kTolerance >= e.deadline);
        if (due) Step(i);
    }
    --depth_;
    if (depth_ == 0 && needsCompact_) Compact();
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::Compact() {
    // A running entry stays, since its Step has yet to come back to it.
    std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.running; });
    needsCompact_ = false;
}

void RoutineScheduler::Schedule(Component& owner, const OperationInfo& operation, double delay) {
    // A negative delay counts as 0. The operation is kept by address, so it must outlive the call.
    calls_.push_back(Call{&owner, &operation, nullptr, time_.time + std::max(0.0, delay), callOrder_++});
    ++owner.scheduledCount_;
}

void RoutineScheduler::Schedule(Component& owner, void (*run)(Component&), double delay) {
    calls_.push_back(Call{&owner, nullptr, run, time_.time + std::max(0.0, delay), callOrder_++});
    ++owner.scheduledCount_;
}

void RoutineScheduler::CancelCalls(Component& owner) {
    if (owner.scheduledCount_ == 0) return;
    for (Call& call : calls_) {
        // Without an owner the call matches neither IsScheduled nor the search for due calls.
        if (call.owner == &owner) call.owner = nullptr;
    }
    owner.scheduledCount_ = 0;
}

bool RoutineScheduler::IsScheduled(const Component& owner, const OperationInfo& operation) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner == &owner && c.operation == &operation; });
}

bool RoutineScheduler::IsScheduled(const Component& owner, void (*run)(Component&)) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.owner == &owner && c.run == run; });
}

void RoutineScheduler::RunDueCalls() {
    // Due calls run in the order they were scheduled, one at a time, so a call
    // that cancels another stops it; calls scheduled meanwhile wait a frame.
    uint64_t limit = callOrder_;
    for (;;) {
        // Searched from the front each time, as the call just run may have added or cancelled
        // others.
        auto due = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) {
            return c.owner && c.order < limit && time_.time + kTolerance >= c.due;
        });
        if (due == calls_.end()) break;
        // Copied and erased before it runs, so the function can schedule itself again and the
        // vector may reallocate.
        Call call = *due;
        calls_.erase(due);
        --call.owner->scheduledCount_;
        if (call.run) {
            call.run(*call.owner);
        } else {
            call.operation->invoke(static_cast<void*>(call.owner), {});
        }
    }
    std::erase_if(calls_, [](const Call& c) { return !c.owner; });
}

}  // namespace furrow
