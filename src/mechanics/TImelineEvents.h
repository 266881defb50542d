#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/Signal.h"

namespace furrow {

class Engine;

class CutscenePlayer;

// Runs a list when its cut-scene starts playing and another when it stops,
// at its end or cut short. The last one created is Instance.
class TImelineEvents : public Component {
public:
    static TImelineEvents* Instance(Engine& engine);

    CutscenePlayer* Director = nullptr;
    EventList StartEvent;
    EventList EndEvent;

    // The cut-scene player's reports; the player itself is not used.
    void Director_Played(CutscenePlayer& player);
    void Director_Stoped(CutscenePlayer& player);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    std::vector<Connection> reports_;
};

}  // namespace furrow
