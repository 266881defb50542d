#pragma once

#include <functional>
#include <vector>

#include "platform/core/Reflection.h"

namespace furrow {

class SceneObject;

// One entry of an event list bound in a scene: an operation of a class on a
// target object, with its fixed argument. Checked when the scene loads.
struct EventCall {
    SceneObject* target = nullptr;
    const ClassInfo* targetClass = nullptr;
    const OperationInfo* operation = nullptr;
    Argument argument;
};

// Runs the calls bound in the scene in order, then the listeners added at
// run time. An empty list does nothing.
class EventList {
public:
    std::vector<EventCall> calls;

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    bool Empty() const { return calls.empty() && listeners_.empty(); }
    void Invoke() const;

private:
    std::vector<std::function<void()>> listeners_;
};

// Runs one operation on the object: on the first component of the class it
// carries (or on the object itself for "SceneObject", its pose for
// "Transform"). False when there is nothing to run it on.
bool InvokeOperation(SceneObject& target, const ClassInfo& targetClass, const OperationInfo& operation,
                     const Argument& argument);
// The instance that fields and operations of `info` apply to on `object`.
void* InstanceOn(SceneObject& object, const ClassInfo& info);

}  // namespace furrow
