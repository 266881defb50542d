/*
 * Finds the instance an operation applies to on a scene object and runs it there, which is also
 * how an event list's bound calls are carried out.
 */
#include "platform/core/EventList.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace furrow {

void* InstanceOn(SceneObject& object, const ClassInfo& info) {
    if (info.type == typeid(SceneObject)) return &object;
    if (info.type == typeid(Transform)) return &object.GetTransform();
    if (Component* component = object.FindComponent(info)) return static_cast<void*>(component);
    return nullptr;
}

bool InvokeOperation(SceneObject& target, const ClassInfo& targetClass, const OperationInfo& operation,
                     const Argument& argument) {
    // Checked before the lookup, so nothing runs on a target already marked destroyed.
    if (target.IsDestroyed()) return false;
    void* instance = InstanceOn(target, targetClass);
    if (!instance) return false;
    operation.invoke(instance, argument);
    return true;
}

void EventList::Invoke() const {
    // Copies, so a call that rebinds this list cannot pull it from under the loop.
    auto calls_now = calls;
    auto listeners_now = listeners_;
    for (const EventCall& call : calls_now) {
        // The result is dropped: a call with nothing to run on is passed over, and those after it
        // still run.
        if (call.target) InvokeOperation(*call.target, *call.targetClass, *call.operation, call.argument);
    }
    for (const auto& listener : listeners_now) listener();
}

}  // namespace furrow
