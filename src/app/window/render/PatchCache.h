#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/window/render/Meshes.h"

namespace furrow {

class Engine;
class SceneObject;
class MeshRenderer;
class Transform;

// The drawn instances of a field's patches, kept from frame to frame. A
// patch group is an object with many children (the patches) whose subtrees
// hold nothing but meshes and colliders, a child and its looks below it:
// such patches never move, and their looks change only by switching a look
// object or its renderer on or off. So only the patches whose renderers
// were switched are collected again, and the group's strips are joined
// again only when one was.
class PatchCache {
public:
    // Finds the groups again whenever the loaded roots change.
    // Shapes are numbered by `files`, those of the draws the cache adds to.
    void Update(Engine& engine, MeshFileShapes& files);
    // Whether `object` is a group the cache draws (the mesh walk leaves it out).
    bool Holds(const SceneObject& object) const;
    // The instances of the groups shown now.
    void AddTo(MeshDraws& draws) const;

    // Fewer patches than this are left to the walk of every frame.
    static constexpr size_t kMinPatches = 100;

private:
    struct Piece {
        int shape;
        bool cover;
        MeshInstance instance;
    };
    struct Patch {
        const SceneObject* object = nullptr;
        size_t childCount = 0;
        std::vector<const MeshRenderer*> renderers;
        std::vector<Piece> pieces;
    };
    struct Group {
        const SceneObject* object = nullptr;
        // From the root down, the objects above the group and the group
        // itself, with their local poses when the pieces were collected.
        std::vector<const SceneObject*> path;
        std::vector<size_t> childIndices;
        std::vector<Vector3> positions, scales;
        std::vector<Quaternion> rotations;
        bool shown = false;
        std::vector<Patch> patches;
        std::vector<std::vector<MeshInstance>> casters, groundCover;
    };

    void FindGroups(Engine& engine);
    // Collects again the patches whose renderers were switched; false when
    // a group's patches are no longer those it was built from.
    bool RefreshChanged(const std::vector<const MeshRenderer*>& changed, Engine& engine, MeshFileShapes& files);
    void IndexRenderers();
    // False when the group's objects or poses are no longer those it was built from.
    bool StillInPlace(const Group& group) const;
    void Rebuild(Group& group, Engine& engine, MeshFileShapes& files);
    void RefreshPatch(Patch& patch, Engine& engine, MeshFileShapes& files);
    void Join(Group& group);

    std::vector<SceneObject*> roots_;
    std::vector<Group> groups_;
    // Each cached patch's renderers: which group, which patch.
    std::unordered_map<const MeshRenderer*, std::pair<size_t, size_t>> patchOf_;
    bool indexStale_ = true;
    MeshDraws scratch_;
};

}  // namespace furrow
