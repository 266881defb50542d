// The demo scene's only behaviour: shows the engine's life steps and timed
// routines at work until the game's own scenes take the build's first place.

#include <sstream>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Reflection.h"
#include "platform/SceneObject.h"

namespace furrow {

namespace {

class DemoTicker final : public Component {
public:
    float metresPerSecond = 1;
    int32_t ticks = 0;

protected:
    void OnCreated() override { GetEngine().Log("demo: " + Object().Name() + " created"); }
    void OnFirstRun() override { StartRoutine(Tick()); }
    void OnFrame() override {
        GetTransform().Translate(GetTransform().Forward() * (metresPerSecond * GetEngine().GetTime().deltaTime));
    }

private:
    Routine Tick() {
        for (;;) {
            co_await Wait(1.0);
            ++ticks;
            std::ostringstream line;
            line.precision(3);
            line << "demo: " << Object().Name() << " has driven to z = " << GetTransform().Position().z << " m after "
                 << ticks << " s";
            GetEngine().Log(line.str());
        }
    }
};

const ClassRegistration<DemoTicker> registration("DemoTicker", [](auto& c) {
    c.Field("metresPerSecond", &DemoTicker::metresPerSecond);
    c.Field("ticks", &DemoTicker::ticks);
});

}  // namespace

}  // namespace furrow
