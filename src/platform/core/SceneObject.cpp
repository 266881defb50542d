/*
 * Keeps a tree in which each object owns its children, and works out whether an object is active
 * from its own flag and its parents'. Without an engine the methods change stored state alone;
 * once engine_ is set, switching, adding and moving objects or attaching components also reaches
 * the engine. Components enter through Attach, and children through PushChild, which leaves the
 * parent link, pose and engine to its callers.
 */
#include "platform/core/SceneObject.h"

#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace furrow {

namespace {

const ClassRegistration<SceneObject> sceneObjectClass("SceneObject", [](auto& c) {
    c.Operation("SetActive", &SceneObject::SetActive);
    c.template Property<std::string>(
        "name", [](SceneObject& o) { return o.Name(); }, [](SceneObject& o, const std::string& v) { o.SetName(v); });
    c.template Property<std::string>(
        "tag", [](SceneObject& o) { return o.Tag(); }, [](SceneObject& o, const std::string& v) { o.SetTag(v); });
    c.template Property<bool>(
        "activeSelf", [](SceneObject& o) { return o.ActiveSelf(); },
        [](SceneObject& o, const bool& v) { o.SetActive(v); });
    // This value follows from the parents and the object's own flag, so a write is accepted and
    // ignored.
    c.template Property<bool>(
        "activeInScene", [](SceneObject& o) { return o.ActiveInScene(); }, [](SceneObject&, const bool&) {});
});

// Looked up once and then copied as a pointer, so making an object does not take SharedText's lock
// each time.
const SharedText& Untagged() {
    static const SharedText untagged("Untagged");
    return untagged;
}

}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)), tag_(Untagged()) {}

void SceneObject::SetTag(std::string_view tag) { tag_ = tag; }

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    if (!engine_) return;
    PropagateActive(parent_ ? parent_->activeInScene_ : true);
}

// Needs engine_ to be set. The walk ends at an object whose state does not change: a child that is
// switched off itself stays off when its parent is switched, and its subtree is not visited.
void SceneObject::PropagateActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    if (now == activeInScene_) return;
    // Stored before the engine is told, so that a step calling SetActive compares against the new
    // state.
    activeInScene_ = now;
    engine_->ObjectActivityChanged(*this, now);
    // A step above may have switched this object again; the children follow
    // whatever holds now.
    for (size_t i = 0; i < ChildCount(); ++i) children_[i]->PropagateActive(activeInScene_);
}

void SceneObject::CopyStateFrom(const SceneObject& other) {
    if (engine_) throw std::logic_error("CopyStateFrom on an object of a running scene: " + name_);
    tag_ = other.tag_;
    activeSelf_ = other.activeSelf_;
    // The pose is taken as stored: set again through the setters, a rotation
    // would be normalised a second time.
    transform_.localPosition_ = other.transform_.localPosition_;
    transform_.localRotation_ = other.transform_.localRotation_;
    transform_.localScale_ = other.transform_.localScale_;
    transform_.Changed();
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& child : Children()) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

std::string SceneObject::Path() const {
    std::string path = name_;
    // Built from the object upwards: Leaf, then Row/Leaf, then Field/Row/Leaf.
    for (const SceneObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
    return path;
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    SceneObject& added = *child;
    // The parent link and the place in the list are set before AttachTree, so the engine meets the
    // subtree where it belongs.
    child->parent_ = this;
    added.transform_.Invalidate();
    PushChild(std::move(child));
    if (engine_) engine_->AttachTree(added);
    return added;
}

SceneObject& SceneObject::CreateChild(std::string name) {
    return AddChild(std::make_unique<SceneObject>(std::move(name)));
}

void SceneObject::PushChild(std::unique_ptr<SceneObject> child) {
    children_.push_back(std::move(child));
}

// Hands ownership to the caller, or returns null when the object is not a child of this one.
// engine_ is left as it is, since SetParent puts the object straight back into a tree.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    std::unique_ptr<SceneObject> detached = children_.Remove(child);
    if (!detached) return nullptr;
    detached->parent_ = nullptr;
    detached->transform_.Invalidate();
    return detached;
}

void SceneObject::SetParent(SceneObject& parent) {
    if (&parent == parent_) return;
    if (!parent_) throw std::logic_error("SetParent on a root object: " + name_ + " (roots belong to their scene)");
    // The world pose is read while the old parent still holds and set again once parent_ is the
    // new one, so that the object does not jump.
    Vector3 position = transform_.Position();
    Quaternion rotation = transform_.Rotation();
    transform_.Changed();  // watchers of the old parents see the object leave
    std::unique_ptr<SceneObject> self = parent_->DetachChild(*this);
    self->parent_ = &parent;
    parent.PushChild(std::move(self));
    transform_.SetPose(position, rotation);
    // An active object moved under an inactive parent goes off here; moved back under an active
    // one, it comes on again if its own flag is set.
    if (engine_) PropagateActive(parent.activeInScene_);
}

Component& SceneObject::AddComponent(const ClassInfo& info) {
    if (!info.create) throw std::logic_error("class cannot be created from a scene: " + info.name);
    std::unique_ptr<Component> component = info.create();
    Component& added = *component;
    Attach(std::move(component));
    return added;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    // Looked up by the component's real type before anything is changed, so an unregistered class
    // throws and leaves this object as it was.
    const ClassInfo* info = ClassRegistry::Get().Find(typeid(*component));
    if (!info) throw std::logic_error(std::string("component class not registered: ") + typeid(*component).name());
    component->object_ = this;
    component->class_ = info;
    if (info->receivesTriggerStay) ++triggerStayReceivers_;
    Component& added = *component;
    components_.push_back(std::move(component));
    if (engine_) engine_->ComponentAttached(added);
}

Component* SceneObject::FindComponent(const ClassInfo& info) const {
    for (const auto& c : components_) {
        if (c->Class().IsA(info)) return c.get();
    }
    return nullptr;
}

}  // namespace furrow
