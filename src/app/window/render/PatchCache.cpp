/*
 * Keeps the collected instances of large groups of still patches, so they need not be walked anew
 * each frame. Update finds the groups, checks that they still stand where they were found, and
 * refreshes the patches whose renderers are reported changed; AddTo then copies the result into a
 * frame's draws. Each patch keeps its own pieces, and a group's joined lists are made from them.
 * The instances are in world space, so a move anywhere above a group makes Update find the groups
 * again.
 */
#include "app/window/render/PatchCache.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Renderers.h"

namespace furrow {

namespace {

const MeshRenderer* RendererOf(const SceneObject& object) { return object.GetComponent<MeshRenderer>(); }

// Meshes and colliders only: nothing that could move the patch or draw
// anything but its looks.
bool StillPiece(const SceneObject& object) {
    // An object with no components passes as well, so a bare parent of looks can be a patch.
    return std::all_of(object.Components().begin(), object.Components().end(), [](const auto& component) {
        return dynamic_cast<const MeshRenderer*>(component.get()) || dynamic_cast<const Collider*>(component.get());
    });
}

// A patch is at most two levels deep. RefreshPatch relies on this when it lists renderers from the
// object and its direct children only.
bool IsPatch(const SceneObject& patch) {
    if (!StillPiece(patch)) return false;
    for (size_t i = 0; i < patch.ChildCount(); ++i) {
        const SceneObject& look = patch.Child(i);
        if (look.ChildCount() > 0 || !StillPiece(look)) return false;
    }
    return true;
}

// One child that is not a patch rules out the whole object; FindGroups then searches its children
// instead.
bool IsPatchGroup(const SceneObject& object) {
    if (object.ChildCount() < PatchCache::kMinPatches) return false;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (!IsPatch(object.Child(i))) return false;
    }
    return true;
}

}  // namespace

void PatchCache::Update(Engine& engine, MeshFileShapes& files) {
    ShownMeshChanges& changes = engine.Module<ShownMeshChanges>();
    changes.Watch();
    std::vector<const MeshRenderer*> changed = changes.Take();
    std::vector<SceneObject*> roots = engine.LoadedRoots();
    // Only with the same roots are the groups' objects still there to be checked.
    if (roots != roots_ ||
        std::any_of(groups_.begin(), groups_.end(), [this](const Group& g) { return !StillInPlace(g); })) {
        roots_ = std::move(roots);
        FindGroups(engine);
    }
    for (Group& group : groups_) {
        bool wasShown = group.shown;
        // A newly found group has no patches yet, so the count differs and it is built here on
        // first being shown.
        group.shown = group.object->ActiveInScene();
        // What was switched below a hidden group is not told: collect it anew once shown.
        if (group.shown && (!wasShown || group.patches.size() != group.object->ChildCount())) Rebuild(group, engine, files);
    }
    // RefreshChanged looks renderers up by group and patch number, so the index must match any
    // rebuild made just above.
    if (indexStale_) IndexRenderers();
    // False means a patch no longer has the objects it was collected from, so all shown groups are
    // collected again.
    if (!RefreshChanged(changed, engine, files)) {
        for (Group& group : groups_) {
            if (group.shown) Rebuild(group, engine, files);
        }
    }
    if (indexStale_) IndexRenderers();
}

// Recollects only the patches whose renderers changed. It may return false after refreshing some
// of them without joining, which is why the caller must then rebuild.
bool PatchCache::RefreshChanged(const std::vector<const MeshRenderer*>& changed, Engine& engine,
                                MeshFileShapes& files) {
    std::vector<bool> joinGroup(groups_.size(), false);
    for (const MeshRenderer* renderer : changed) {
        auto found = patchOf_.find(renderer);
        // Not part of any patch, so there is nothing cached to refresh.
        if (found == patchOf_.end()) continue;
        auto [g, p] = found->second;
        Group& group = groups_[g];
        if (!group.shown) continue;
        Patch& patch = group.patches[p];
        // The number is in range because Update has just rebuilt any shown group whose child count
        // differed.
        const SceneObject& now = group.object->Child(p);
        if (&now != patch.object || now.ChildCount() != patch.childCount) return false;
        std::vector<const MeshRenderer*> before = patch.renderers;
        RefreshPatch(patch, engine, files);
        if (patch.renderers != before) indexStale_ = true;
        // Joining waits until all changes are in, so a group with many changed patches is joined
        // once.
        joinGroup[g] = true;
    }
    for (size_t g = 0; g < groups_.size(); ++g) {
        if (joinGroup[g]) Join(groups_[g]);
    }
    return true;
}

void PatchCache::IndexRenderers() {
    patchOf_.clear();
    for (size_t g = 0; g < groups_.size(); ++g) {
        for (size_t p = 0; p < groups_[g].patches.size(); ++p) {
            for (const MeshRenderer* renderer : groups_[g].patches[p].renderers) patchOf_[renderer] = {g, p};
        }
    }
    indexStale_ = false;
}

// Compares only a group's top object, which is enough for a walk that skips whole trees. Hidden
// groups count too.
bool PatchCache::Holds(const SceneObject& object) const {
    return std::any_of(groups_.begin(), groups_.end(), [&](const Group& g) { return g.object == &object; });
}

// Appends without clearing, so it belongs after CollectMeshes, which clears. Cover goes through
// AddGroundCover again, letting strips of neighbouring groups join.
void PatchCache::AddTo(MeshDraws& draws) const {
    for (const Group& group : groups_) {
        if (!group.shown) continue;
        for (size_t i = 0; i < group.casters.size(); ++i) {
            std::vector<MeshInstance>& list = ListOf(draws.casters, static_cast<int>(i));
            list.insert(list.end(), group.casters[i].begin(), group.casters[i].end());
        }
        for (size_t i = 0; i < group.groundCover.size(); ++i) {
            std::vector<MeshInstance>& list = ListOf(draws.groundCover, static_cast<int>(i));
            for (const MeshInstance& strip : group.groundCover[i]) AddGroundCover(list, strip);
        }
    }
}

void PatchCache::FindGroups(Engine& engine) {
    groups_.clear();
    indexStale_ = true;
    std::vector<const SceneObject*> path;
    std::vector<size_t> indices;
    // The lambda receives itself to recurse. A group's children are not searched, so groups never
    // nest.
    auto find = [&](auto& self, const SceneObject& object, size_t index) -> void {
        path.push_back(&object);
        indices.push_back(index);
        if (IsPatchGroup(object)) {
            Group& group = groups_.emplace_back();
            group.object = &object;
            group.path = path;
            group.childIndices = indices;
            // Poses are kept for each step from the root down, because moving any ancestor shifts
            // the cached world positions.
            for (const SceneObject* step : path) {
                const Transform& pose = step->GetTransform();
                group.positions.push_back(pose.LocalPosition());
                group.rotations.push_back(pose.LocalRotation());
                group.scales.push_back(pose.LocalScale());
            }
        } else {
            for (size_t i = 0; i < object.ChildCount(); ++i) self(self, object.Child(i), i);
        }
        path.pop_back();
        indices.pop_back();
    };
    for (SceneObject* root : engine.LoadedRoots()) find(find, *root, 0);
}

bool PatchCache::StillInPlace(const Group& group) const {
    // Compares addresses only; the path's objects are not read until they are known to be in the
    // tree.
    if (std::find(roots_.begin(), roots_.end(), group.path.front()) == roots_.end()) return false;
    for (size_t k = 0; k < group.path.size(); ++k) {
        if (k > 0) {
            const SceneObject* parent = group.path[k - 1];
            size_t index = group.childIndices[k];
            // Confirms that the parent still holds this very object before its transform is read
            // below.
            if (index >= parent->ChildCount() || &parent->Child(index) != group.path[k]) return false;
        }
        const Transform& pose = group.path[k]->GetTransform();
        if (pose.LocalPosition() != group.positions[k] || pose.LocalRotation() != group.rotations[k] ||
            pose.LocalScale() != group.scales[k]) {
            return false;
        }
    }
    return true;
}

void PatchCache::Rebuild(Group& group, Engine& engine, MeshFileShapes& files) {
    group.patches.assign(group.object->ChildCount(), {});
    for (size_t i = 0; i < group.patches.size(); ++i) {
        group.patches[i].object = &group.object->Child(i);
        RefreshPatch(group.patches[i], engine, files);
    }
    Join(group);
    indexStale_ = true;
}

void PatchCache::RefreshPatch(Patch& patch, Engine& engine, MeshFileShapes& files) {
    patch.childCount = patch.object->ChildCount();
    patch.renderers.clear();
    if (const MeshRenderer* own = RendererOf(*patch.object)) patch.renderers.push_back(own);
    for (size_t i = 0; i < patch.childCount; ++i) {
        if (const MeshRenderer* look = RendererOf(patch.object->Child(i))) patch.renderers.push_back(look);
    }
    // The scratch lists are reused from patch to patch. Shapes are still numbered by the files
    // passed in, not by the scratch's own.
    scratch_.Clear();
    CollectSubtree(engine, *patch.object, scratch_, files);
    patch.pieces.clear();
    for (size_t i = 0; i < scratch_.casters.size(); ++i) {
        for (const MeshInstance& instance : scratch_.casters[i]) patch.pieces.push_back({static_cast<int>(i), false, instance});
    }
    for (size_t i = 0; i < scratch_.groundCover.size(); ++i) {
        for (const MeshInstance& instance : scratch_.groundCover[i]) patch.pieces.push_back({static_cast<int>(i), true, instance});
    }
}

// Starts again from the pieces, since a joined strip no longer tells its parts apart. Patches go
// in child order: four touching ones in a row, each 2 wide and otherwise alike, become one strip 8
// wide.
void PatchCache::Join(Group& group) {
    for (auto& list : group.casters) list.clear();
    for (auto& list : group.groundCover) list.clear();
    for (const Patch& patch : group.patches) {
        for (const Piece& piece : patch.pieces) {
            if (piece.cover) {
                AddGroundCover(ListOf(group.groundCover, piece.shape), piece.instance);
            } else {
                ListOf(group.casters, piece.shape).push_back(piece.instance);
            }
        }
    }
}

}  // namespace furrow
