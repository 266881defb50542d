/*
 * Copies a finished object tree by building the same structure again and then replaying the
 * recorded field writes on it. The constructor numbers the original's objects and components, and
 * CopyTree lists the new ones in the same order, so one index names a matching pair in both trees.
 * CopyFields uses that index to find source and target, and Redirect uses it to turn references
 * into the original into references into the copy. Copying leaves the stamp unchanged, so it can
 * be repeated.
 */
#include "platform/core/ObjectStamp.h"

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/SceneObject.h"

namespace furrow {

ObjectStamp::ObjectStamp(std::unique_ptr<SceneObject> original, FieldWrites writes)
    : original_(std::move(original)), writes_(std::move(writes)) {
    original_->ForEachInTree([&](SceneObject& object) {
        objectIndex_.emplace(&object, objects_.size());
        objects_.push_back(&object);
        for (const auto& component : object.Components()) {
            componentIndex_.emplace(component.get(), components_.size());
            components_.push_back(component.get());
        }
    });
}

// Defined here because the header only declares SceneObject, and destroying the owned tree needs
// the complete type.
ObjectStamp::~ObjectStamp() = default;

std::unique_ptr<SceneObject> ObjectStamp::Copy(FieldWrites* record) const {
    Copies copies;
    copies.objects.reserve(objects_.size());
    copies.components.reserve(components_.size());
    std::unique_ptr<SceneObject> root = CopyTree(*original_, copies);
    // Every copy exists before any field is set, so references can point anywhere in the tree.
    for (size_t i = 0; i < components_.size(); ++i) CopyFields(i, copies);
    if (record) {
        for (size_t i = 0; i < components_.size(); ++i) {
            // The keys become the copy's components, while the property values stay shared with
            // this stamp. Components without writes get no entry.
            if (auto it = writes_.find(components_[i]); it != writes_.end()) (*record)[copies.components[i]] = it->second;
        }
    }
    return root;
}

std::unique_ptr<SceneObject> ObjectStamp::CopyTree(const SceneObject& from, Copies& copies) const {
    auto copy = std::make_unique<SceneObject>(from.Name());
    copy->CopyStateFrom(from);
    // Added before the components and children, to keep the parent-first order of objects_.
    // Another order would pair indexes with the wrong objects and misdirect references.
    copies.objects.push_back(copy.get());
    for (const auto& component : from.Components()) {
        Component& added = copy->AddComponent(component->Class());
        added.SetEnabled(component->IsEnabled());
        copies.components.push_back(&added);
    }
    for (size_t i = 0; i < from.ChildCount(); ++i) copy->AddChild(CopyTree(from.Child(i), copies));
    return copy;
}

void ObjectStamp::CopyFields(size_t component, const Copies& copies) const {
    auto it = writes_.find(components_[component]);
    if (it == writes_.end()) return;
    void* from = const_cast<void*>(static_cast<const void*>(components_[component]));
    void* to = static_cast<void*>(copies.components[component]);
    for (const FieldWrite& write : it->second) {
        const FieldInfo& field = *write.field;
        // A property goes through its setter again with the value saved from the file, and that
        // value is not redirected.
        if (write.propertyValue) {
            field.set(to, write.propertyValue.get());
            continue;
        }
        void* value = field.address(to);
        // The copy still holds the original's references at this point, so Redirect must follow.
        // For an array, the whole vector is assigned first and its elements are then redirected in
        // place.
        field.type->copy(value, field.address(from));
        Redirect(*field.type, value, copies);
    }
}

// A reference into the original tree becomes one into the copy; one that
// leads elsewhere (none does when the tree comes from a prefab) stays.
void ObjectStamp::Redirect(const FieldType& type, void* value, const Copies& copies) const {
    auto object = [&](SceneObject*& target) {
        // A null target is not in the index and stays null. A target numbered 3 in the original
        // becomes copies.objects[3].
        if (auto it = objectIndex_.find(target); it != objectIndex_.end()) target = copies.objects[it->second];
    };
    switch (type.kind) {
        case FieldKind::Object: return object(*static_cast<SceneObject**>(value));
        case FieldKind::ComponentRef:
            if (auto it = componentIndex_.find(type.getRef(value)); it != componentIndex_.end()) {
                type.setRef(value, copies.components[it->second]);
            }
            return;
        case FieldKind::EventList:
            for (EventCall& call : static_cast<EventList*>(value)->calls) {
                object(call.target);
                // An event call can refer to an object twice, as its target and as its argument,
                // and both need redirecting.
                if (auto* argument = std::get_if<SceneObject*>(&call.argument)) object(*argument);
            }
            return;
        case FieldKind::Array:
            for (size_t i = 0; i < type.size(value); ++i) Redirect(*type.element, type.at(value, i), copies);
            return;
        default: return;
    }
}

}  // namespace furrow
