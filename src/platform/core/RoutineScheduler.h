#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace furrow {

class Component;
struct Time;
struct OperationInfo;

// Runs the routines and the scheduled calls of every component.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    void Start(Component& owner, Routine routine);
    // Ends every routine of the owner; a routine that is running right now
    // is ended as soon as it waits or returns.
    void StopRoutines(Component& owner);
    // Resumes the routines whose wait is over.
    void ResumeDue();
    size_t RunningCount() const;

    // A call of a reflected operation, or of a function typed in C++.
    void Schedule(Component& owner, const OperationInfo& operation, double delay);
    void Schedule(Component& owner, void (*run)(Component&), double delay);
    void CancelCalls(Component& owner);
    bool IsScheduled(const Component& owner, const OperationInfo& operation) const;
    bool IsScheduled(const Component& owner, void (*run)(Component&)) const;
    void RunDueCalls();

private:
    struct Entry {
        Component* owner;
        Routine::Handle handle;
        uint64_t readyFrame;  // not before this frame
        double deadline;      // in the wait's clock
        WakeCondition::Clock clock;
        bool running = false;
        bool stopped = false;
    };
    struct Call {
        Component* owner;
        const OperationInfo* operation;  // or
        void (*run)(Component&);
        double due;
        uint64_t order;
    };

    // Runs the routine until it next waits; false once it is over.
    bool Step(size_t index);
    void Arm(Entry& entry);
    void Compact();

    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<Call> calls_;
    uint64_t callOrder_ = 0;
    int depth_ = 0;
    bool needsCompact_ = false;
};

}  // namespace furrow
