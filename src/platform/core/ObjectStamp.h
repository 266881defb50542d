#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Reflection.h"

namespace furrow {

class Component;
class SceneObject;

// One field a scene file set on a component. A property keeps the value read
// from the file, as its setter saw it; a member is taken from the built
// component, where references are already resolved.
struct FieldWrite {
    const FieldInfo* field;
    std::shared_ptr<void> propertyValue;  // null for a member
};

// The fields a scene file set on each component of a built tree, in the order
// it set them.
using FieldWrites = std::unordered_map<const Component*, std::vector<FieldWrite>>;

// An object tree built once from a scene file and then copied for each cell
// of a grid, which is far cheaper than reading the file again. A copy has the
// original's names, tags, flags, local poses, children and components; each
// component gets the fields the file set, replayed in the same order, and a
// reference to an object or component inside the tree refers to the copy's own.
class ObjectStamp {
public:
    ObjectStamp(std::unique_ptr<SceneObject> original, FieldWrites writes);
    ~ObjectStamp();
    ObjectStamp(const ObjectStamp&) = delete;
    ObjectStamp& operator=(const ObjectStamp&) = delete;

    // `record`, when given, learns the copy's writes, for a tree that is
    // itself being built to be copied.
    std::unique_ptr<SceneObject> Copy(FieldWrites* record = nullptr) const;

private:
    struct Copies {
        std::vector<SceneObject*> objects;    // in the order of objects_
        std::vector<Component*> components;  // in the order of components_
    };

    std::unique_ptr<SceneObject> CopyTree(const SceneObject& from, Copies& copies) const;
    void CopyFields(size_t component, const Copies& copies) const;
    void Redirect(const FieldType& type, void* value, const Copies& copies) const;

    std::unique_ptr<SceneObject> original_;
    FieldWrites writes_;
    // The original's objects and components, parent first, and where each is
    // in those lists.
    std::vector<const SceneObject*> objects_;
    std::vector<const Component*> components_;
    std::unordered_map<const SceneObject*, size_t> objectIndex_;
    std::unordered_map<const Component*, size_t> componentIndex_;
};

}  // namespace furrow
