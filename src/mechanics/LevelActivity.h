#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace furrow {

class SceneObject;

// Placed among a level's objects: when the level is first switched on it
// puts the walking driver at its start point at once and the tractor at
// its own one second later.
class LevelActivity : public Component {
public:
    SceneObject* TractorPos = nullptr;
    SceneObject* PlayerCharacterPos = nullptr;
    EventList Init;
    int32_t SelectPlayer = 0;

    void SetPositions();
    void Aftersec();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFirstRun() override;
};

}  // namespace furrow
