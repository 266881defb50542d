#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace furrow {

class Engine;

class SceneObject;

// The whole fields of a level, which switch to their finished look when
// the level's field work completes.
class FieldsObj : public Component {
public:
    static FieldsObj* Instance(Engine& engine);

    std::vector<SceneObject*> AllField;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace furrow
