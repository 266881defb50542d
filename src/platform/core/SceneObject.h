#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ChildList.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"
#include "platform/core/SharedText.h"
#include "platform/core/Transform.h"

namespace furrow {

class Component;
class Engine;
struct ClassInfo;

// An object of a scene: a name, a tag, an active flag, ordered children, a
// pose and components. It is active in the scene when it and every parent are.
class SceneObject {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string_view tag);
    // Takes the tag, active flag and local pose of another object, for a
    // copy of a built object that is not yet part of a running scene.
    void CopyStateFrom(const SceneObject& other);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInScene() const { return activeInScene_; }
    // Runs the life steps of every component that this turns on or off.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    SceneObject* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(size_t index) const {
        if (index >= ChildCount()) throw std::out_of_range("child index out of range");
        return *children_[index];
    }
    SceneObject* FindChild(std::string_view name) const;
    SceneObject& Root();
    // "Root/Child/Grandchild", for messages.
    std::string Path() const;
    // Adds a child at the end; it becomes part of this object's scene.
    SceneObject& AddChild(std::unique_ptr<SceneObject> child);
    SceneObject& CreateChild(std::string name);
    // Moves this object under another parent, keeping its world pose.
    void SetParent(SceneObject& parent);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    Component& AddComponent(const ClassInfo& info);
    void Attach(std::unique_ptr<Component> component);

    const ComponentList& Components() const { return components_; }
    // How many of its components have a trigger stay step of their own: the
    // physics layer stops looking for them once it has met that many.
    uint32_t TriggerStayReceivers() const { return triggerStayReceivers_; }
    Component* FindComponent(const ClassInfo& info) const;

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }

    // This object first, then its children depth first in their order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInScene_ && engine_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : Children()) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInScene_ && engine_) return;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
        }
        for (const auto& child : Children()) child->GetComponentsInChildren(out, includeInactive);
    }

    // Set while the object belongs to a running scene.
    Engine* GetEngine() const { return engine_; }
    bool IsDestroyed() const { return destroyed_; }

    // Visits this object and its subtree, parent first.
    template <class Visit>
    void ForEachInTree(Visit&& visit) {
        visit(*this);
        for (size_t i = 0; i < ChildCount(); ++i) children_[i]->ForEachInTree(visit);
    }

private:
    friend class Engine;
    friend class Transform;

    std::span<const std::unique_ptr<SceneObject>> Children() const { return children_.Items(); }
    void PushChild(std::unique_ptr<SceneObject> child);
    void PropagateActive(bool parentActive);
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);

    std::string name_;
    // Every patch of a field has one of a few tags.
    SharedText tag_;
    bool activeSelf_ = true;
    bool activeInScene_ = false;
    bool destroyed_ = false;
    bool markedForDestroy_ = false;
    uint32_t triggerStayReceivers_ = 0;  // components are only ever added, so a count stays true
    Transform transform_{*this};
    SceneObject* parent_ = nullptr;
    ChildList children_;
    ComponentList components_;
    Engine* engine_ = nullptr;
};

inline Transform& Component::GetTransform() const { return object_->GetTransform(); }

inline Engine& Component::GetEngine() const {
    Engine* engine = object_ ? object_->GetEngine() : nullptr;
    if (!engine) OutsideScene();
    return *engine;
}

// Switches an object on or off; a reference the scene left empty is skipped.
inline void SetActive(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace furrow
