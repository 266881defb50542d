/*
 * Stores the description of each registered class and answers lookups by name or C++ type. Classes
 * link to their bases by type rather than by pointer, so each step up the inheritance chain is a
 * registry lookup, and the searches for fields, operations and ancestry all walk that chain. The
 * registry owns the descriptions and has no way to remove one, so pointers it returns stay valid
 * as long as it does. The remaining functions word the kinds of values for messages.
 */
#include "platform/core/Reflection.h"

#include <algorithm>
#include <stdexcept>

namespace furrow {

std::string_view KindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "true or false";
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::String: return "a string";
        case FieldKind::Vector2: return "a 2D vector [x, y]";
        case FieldKind::Vector3: return "a 3D vector [x, y, z]";
        case FieldKind::Color: return "a colour [r, g, b] or [r, g, b, a]";
        case FieldKind::Object: return "an object path";
        case FieldKind::ComponentRef: return "an object path";
        case FieldKind::AudioClip: return "an audio clip name";
        case FieldKind::Picture: return "a picture name";
        case FieldKind::EventList: return "an event list";
        case FieldKind::Array: return "an array";
    }
    // Reached only by a value outside the enumeration, since each kind returns above.
    return "?";
}

std::string_view KindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None: return "no argument";
        case ArgumentKind::Bool: return "true or false";
        case ArgumentKind::Int: return "an integer";
        case ArgumentKind::Float: return "a number";
        case ArgumentKind::String: return "a string";
        case ArgumentKind::Object: return "an object path";
        case ArgumentKind::AudioClip: return "an audio clip name";
    }
    return "?";
}

const ClassInfo* FieldType::ComponentClass() const {
    return ClassRegistry::Get().Find(componentType);
}

std::string FieldType::Describe() const {
    // Recurses through nested arrays: a vector of float vectors reads "an array of an array of a
    // number".
    if (kind == FieldKind::Array) return "an array of " + element->Describe();
    if (kind == FieldKind::ComponentRef) {
        const ClassInfo* target = ComponentClass();
        return "the path of an object with " + (target ? target->name : std::string("an unregistered class"));
    }
    return std::string(KindName(kind));
}

const ClassInfo* ClassInfo::Base() const {
    // void marks a class with no declared base. A declared base that is not registered also gives
    // null below, which ends the walks up the chain there.
    if (baseType == std::type_index(typeid(void))) return nullptr;
    return ClassRegistry::Get().Find(baseType);
}

const FieldInfo* ClassInfo::FindField(std::string_view field) const {
    // Starting at the class itself lets its own field hide a base field of the same name.
    for (const ClassInfo* c = this; c; c = c->Base()) {
        for (const FieldInfo& f : c->fields) {
            if (f.name == field) return &f;
        }
    }
    return nullptr;
}

const OperationInfo* ClassInfo::FindOperation(std::string_view operation) const {
    for (const ClassInfo* c = this; c; c = c->Base()) {
        for (const OperationInfo& o : c->operations) {
            if (o.name == operation) return &o;
        }
    }
    return nullptr;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->Base()) {
        // Comparing addresses is enough because lookups hand out the registry's own descriptions,
        // not copies. A class counts as being itself.
        if (c == &other) return true;
    }
    return false;
}

ClassRegistry& ClassRegistry::Get() {
    // Built on first use, so static registrations in other source files can run before this file's
    // own statics are initialized.
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::Add(std::unique_ptr<ClassInfo> info) {
    if (Find(info->name)) throw std::logic_error("class registered twice: " + info->name);
    // The key is a view of the name inside the heap-allocated ClassInfo. Moving the pointer into
    // classes_ leaves that string where it is, so the view stays valid; the name must not change
    // afterwards.
    byName_.emplace(info->name, info.get());
    byType_.emplace(info->type, info.get());
    classes_.push_back(std::move(info));
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::All() const {
    std::vector<const ClassInfo*> all;
    for (const auto& c : classes_) all.push_back(c.get());
    // Registration order can vary with the order in which source files are initialized; sorting by
    // the unique names gives a stable list.
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return all;
}

}  // namespace furrow
