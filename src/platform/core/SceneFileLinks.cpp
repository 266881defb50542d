/*
 * Holds back the object references, event calls and component checks of a scene file until the
 * objects they name can be looked up by path. A Reader queues references and calls, Check queues
 * components, and Resolve later works through the three queues for one path scope. Calls go first,
 * then references, then checks, because each stage can depend on the one before. Problems go to
 * the fault callback with the scope and JSON pointer they were queued with, and the work carries
 * on with the next entry.
 */
#include "platform/core/SceneFileLinks.h"

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

void SceneFileLinks::Reader::Refer(const std::string& pointer, const std::string& path, const FieldType& type,
                                   void* field) {
    // The entry keeps the addresses of the scope, the type and the field, so all three must stay
    // in place until Resolve has handled it.
    links_.references_.push_back({&scope_, pointer, path, &type, field});
}

void SceneFileLinks::Reader::Bind(const std::string& pointer, EventCall& call, const std::string& targetPath,
                                  const std::string& callName, const nlohmann::json* argument) {
    // The argument stays a pointer into the parsed JSON, so that document must outlive the Resolve
    // that reads it.
    links_.calls_.push_back({&scope_, pointer, &call, targetPath, callName, argument});
}

void SceneFileLinks::Check(SceneScope& scope, const std::string& pointer, Component& component) {
    checks_.push_back({&scope, pointer, &component});
}

void SceneFileLinks::Resolve(SceneScope& scope) {
    // Picks entries whose paths start from this scope's roots, including those queued under
    // another scope that shares them. The rest stay queued for a later Resolve.
    auto settled = [&](const auto& pending) { return &pending.scope->PathScope() == &scope; };
    // Calls first: an object argument is one more reference to resolve.
    for (const PendingCall& pending : calls_) {
        if (settled(pending)) ResolveCall(pending);
    }
    // Entries go whether they succeeded or faulted, so a second Resolve doesn't report them again.
    std::erase_if(calls_, settled);
    for (const PendingReference& ref : references_) {
        if (settled(ref)) ResolveReference(ref);
    }
    std::erase_if(references_, settled);
    for (const PendingCheck& check : checks_) {
        if (!settled(check)) continue;
        // Runs the checks of the component's own class first, then those of each base. References
        // are filled in by now, except those that faulted.
        for (const ClassInfo* c = &check.component->Class(); c; c = c->Base()) {
            for (const auto& run : c->checks) {
                std::vector<std::string> problems;
                run(static_cast<void*>(check.component), problems);
                for (const auto& problem : problems) fault_(*check.scope, check.pointer, problem);
            }
        }
    }
    std::erase_if(checks_, settled);
}

void SceneFileLinks::ResolveReference(const PendingReference& ref) {
    std::string error;
    SceneObject* object = FindByPath(ref.scope->PathScope().roots, ref.path, &error);
    if (!object) return fault_(*ref.scope, ref.pointer, "dangling reference " + Quote(ref.path) + ": " + error);
    if (ref.type->kind == FieldKind::Object) {
        *static_cast<SceneObject**>(ref.field) = object;
        return;
    }
    const ClassInfo* wanted = ref.type->ComponentClass();
    Component* component = wanted ? object->FindComponent(*wanted) : nullptr;
    // A null `wanted` leaves `component` null too, so it ends in the same fault as a missing
    // component or a refused setRef.
    if (!component || !ref.type->setRef(ref.field, component)) {
        fault_(*ref.scope, ref.pointer,
               "object " + Quote(ref.path) + " has no " + (wanted ? wanted->name : std::string("such component")));
    }
}

void SceneFileLinks::ResolveCall(const PendingCall& pending) {
    SceneScope& scope = *pending.scope;
    std::string error;
    SceneObject* target = FindByPath(scope.PathScope().roots, pending.targetPath, &error);
    if (!target) {
        return fault_(scope, pending.pointer + "/target", "dangling reference " + Quote(pending.targetPath) + ": " + error);
    }
    // Splits at the last dot: "A.B.Go" gives class "A.B" and operation "Go".
    size_t dot = pending.callName.rfind('.');
    if (dot == std::string::npos) {
        return fault_(scope, pending.pointer + "/call", "expected \"Class.Operation\", found " + Quote(pending.callName));
    }
    std::string className = pending.callName.substr(0, dot);
    std::string operationName = pending.callName.substr(dot + 1);
    const ClassInfo* info = ClassRegistry::Get().Find(className);
    if (!info) return fault_(scope, pending.pointer + "/call", "unknown class " + Quote(className));
    const OperationInfo* operation = info->FindOperation(operationName);
    if (!operation) {
        std::vector<std::string> known;
        for (const ClassInfo* c = info; c; c = c->Base()) {
            for (const auto& o : c->operations) known.push_back(o.name);
        }
        return fault_(scope, pending.pointer + "/call",
                      "class " + info->name + " has no operation " + Quote(operationName) + " (known: " + JoinNames(known) + ")");
    }
    if (!InstanceOn(*target, *info)) {
        return fault_(scope, pending.pointer + "/target", "object " + Quote(pending.targetPath) + " has no " + info->name);
    }
    // The call is written only once target, class and operation have all been found; an earlier
    // fault leaves it untouched.
    EventCall& call = *pending.call;
    call.target = target;
    call.targetClass = info;
    call.operation = operation;
    Reader reader(*this, scope);
    ReadSceneArgument(info->name, *operation, pending.argument, call.argument, pending.pointer + "/arg", reader);
}

}  // namespace furrow
