/*
 * A camera's pose is read from its object's transform, and Main picks the camera to draw by
 * searching the loaded roots. Nothing is cached, so a change of depth or enabling counts from the
 * next call.
 */
#include "platform/presentation/Camera.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<Camera> registration("Camera", [](auto& c) {
    c.Field("fieldOfView", &Camera::fieldOfView);
    c.Field("nearClip", &Camera::nearClip);
    c.Field("farClip", &Camera::farClip);
    c.Field("depth", &Camera::depth);
});

}  // namespace

Vector3 Camera::ViewPosition() const { return GetTransform().Position(); }

Quaternion Camera::ViewRotation() const { return GetTransform().Rotation(); }

Camera* Camera::Main(Engine& engine) {
    Camera* best = nullptr;
    for (SceneObject* root : engine.LoadedRoots()) {
        std::vector<Camera*> cameras;
        root->GetComponentsInChildren(cameras);
        for (Camera* camera : cameras) {
            // The first candidate wins at any depth, even -1; after it, depths 0, 5, 5 settle on
            // the earlier 5.
            if (camera->IsActiveAndEnabled() && (!best || camera->depth > best->depth)) best = camera;
        }
    }
    return best;
}

}  // namespace furrow
