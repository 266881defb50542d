/*
 * Gathers a route's waypoints by walking its subtree. Creation does this only when the scene
 * stored no list, and Refresh does it on demand, replacing what was there. The scene check uses
 * the same walk, so it reports a route as empty only when creation would find nothing either.
 */
#include "mechanics/EditorPath.h"

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<EditorPath> registration("EditorPath", [](auto& c) {
    c.Field("rayColor", &EditorPath::rayColor);
    c.Field("path_objs", &EditorPath::path_objs);
    c.Field("theArray", &EditorPath::theArray);
    c.Check([](EditorPath& path, std::vector<std::string>& problems) {
        bool stored = !path.path_objs.empty();
        if (!stored && WaypointsBelow(path.Object()).empty()) {
            problems.push_back("EditorPath on " + path.Object().Path() +
                               " has no waypoints: give it child objects or list them in path_objs");
        }
        for (size_t i = 0; i < path.path_objs.size(); ++i) {
            if (!path.path_objs[i]) {
                problems.push_back("EditorPath on " + path.Object().Path() + ": path_objs[" + std::to_string(i) +
                                   "] is empty");
            }
        }
    });
});

// Active here means active in the route's own subtree (the route may be
// switched off while the scene is read).
void CollectActive(SceneObject& object, std::vector<SceneObject*>& out) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        // An inactive child is skipped with its whole branch, even where objects below it are
        // active themselves.
        if (!child.ActiveSelf()) continue;
        // Pushing before descending sets the route order: children A and B, with A1 below A, give
        // A, A1, B.
        out.push_back(&child);
        CollectActive(child, out);
    }
}

}  // namespace

std::vector<SceneObject*> WaypointsBelow(SceneObject& route) {
    std::vector<SceneObject*> waypoints;
    CollectActive(route, waypoints);
    return waypoints;
}

void EditorPath::Refresh() {
    path_objs = WaypointsBelow(Object());
    theArray.clear();
    // The route object takes index 0, so path_objs[i] is theArray[i + 1] after a refresh.
    theArray.push_back(&Object());
    theArray.insert(theArray.end(), path_objs.begin(), path_objs.end());
}

void EditorPath::OnCreated() {
    if (path_objs.empty()) Refresh();
}

}  // namespace furrow
