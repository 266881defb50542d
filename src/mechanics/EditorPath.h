#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace furrow {

class SceneObject;

// A route: its waypoints are the objects below it, in the order the route
// stored them. Followers read `path_objs`; the route itself does nothing
// per frame.
class EditorPath : public Component {
public:
    Color rayColor;                     // colour the route is drawn in
    std::vector<SceneObject*> path_objs;  // the waypoints, in route order
    std::vector<SceneObject*> theArray;   // the route object and its waypoints, for drawing

    // Refills both lists from the subtree: its active objects depth first,
    // parents before children; `path_objs` leaves the route object out.
    void Refresh();

protected:
    // A scene that stores no waypoints gets them from the subtree.
    void OnCreated() override;
};

// The objects of the route's subtree that a refresh would take as waypoints.
std::vector<SceneObject*> WaypointsBelow(SceneObject& route);

}  // namespace furrow
