#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

// How far ahead a step's loop asks for the next components, measured on
// scenes of a few hundred route followers.
constexpr size_t kStepPrefetchAhead = 8;

// The engine's own object, so scripts can read its settings as
// `$Engine` fields like any component's.
class EngineStatus final : public Component {};

// A shared setting shown as a field of the engine's object.
template <class V>
void Setting(ClassBuilder<EngineStatus>& c, std::string name, V EngineSettings::*member) {
    c.template Property<V>(
        std::move(name), [member](EngineStatus& s) { return s.GetEngine().Settings().*member; },
        [member](EngineStatus& s, const V& v) { s.GetEngine().Settings().*member = v; });
}

const ClassRegistration<EngineStatus> engineStatusClass("Engine", [](auto& c) {
    c.EngineOnly();
    c.template Property<float>(
        "timeScale", [](EngineStatus& s) { return s.GetEngine().GetTime().timeScale; },
        [](EngineStatus& s, const float& v) { s.GetEngine().SetTimeScale(v); });
    c.template Property<int32_t>(
        "frameCount", [](EngineStatus& s) { return static_cast<int32_t>(s.GetEngine().GetTime().frameCount); },
        [](EngineStatus&, const int32_t&) {});
    Setting(c, "targetFrameRate", &EngineSettings::targetFrameRate);
    Setting(c, "vSyncCount", &EngineSettings::vSyncCount);
    Setting(c, "sleepTimeout", &EngineSettings::sleepTimeout);
    Setting(c, "skyRotation", &EngineSettings::skyRotation);
    Setting(c, "autoSyncTransforms", &EngineSettings::autoSyncTransforms);
    Setting(c, "loggerEnabled", &EngineSettings::loggerEnabled);
    Setting(c, "openedUrls", &EngineSettings::openedUrls);
});

PlatformFactory& InstalledPlatform() {
    static PlatformFactory factory = nullptr;
    return factory;
}

std::unique_ptr<SaveStore> OpenStore(const EngineOptions& options, Engine& engine) {
    if (options.saveDir.empty()) return std::make_unique<SaveStore>();
    return std::make_unique<SaveStore>(
        options.saveDir / "store.db", [&engine](const std::string& message) { engine.ReportFault(message); },
        options.freshStore ? SaveStore::Access::Fresh : SaveStore::Access::ReadWrite);
}

}  // namespace

size_t detail::NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

PlatformRegistration::PlatformRegistration(PlatformFactory factory) { InstalledPlatform() = factory; }

Engine::Engine(EngineOptions options, EngineSinks sinks)
    : logSink(std::move(sinks.log)),
      faultSink(std::move(sinks.fault)),
      options_(std::move(options)),
      clock_(std::make_unique<VirtualClock>()),
      random_(options_.seed),
      routines_(time_),
      scenes_(*this, options_.projectDir, assets_, options_.headless) {
    survivors_.name = "Survivors";
    store_ = OpenStore(options_, *this);
    PlatformFactory makePlatform = InstalledPlatform();
    if (!makePlatform) {
        throw std::logic_error("no platform services are installed: the program must link the engine's runtime layer");
    }
    platform_ = makePlatform(*this);
    auto engineObject = std::make_unique<SceneObject>("Engine");
    engineObject->AddComponent<EngineStatus>();
    SceneObject& root = *engineObject;
    survivors_.roots.push_back(std::move(engineObject));
    AttachTree(root);
}

Engine::~Engine() {
    scenes_.UnloadCurrent();
    std::vector<SceneObject*> survivors;
    for (auto& root : survivors_.roots) survivors.push_back(root.get());
    for (SceneObject* root : survivors) DestroyNow(*root);
    store_->Commit();
    // The game's services may use the platform's as they go.
    while (!gameModules_.empty()) gameModules_.pop_back();
    platform_.reset();
    services_.clear();
}

// Each step that can switch objects on or add components is followed by
// StartNewComponents, so whatever it started gets its first run within the
// same frame, before the next step that calls it.
void Engine::RunFrame() {
    AdvanceClock();
    scenes_.CarryOutChanges();
    StartNewComponents();
    RunPhysicsSteps();
    ReadInput();
    StartNewComponents();
    RunFrameSteps();
    routines_.ResumeDue();
    routines_.RunDueCalls();
    StartNewComponents();
    RunLateSteps();
    CarryOutDestruction();
    StartNewComponents();
    EndFrame();
}

void Engine::AdvanceClock() {
    double seconds = clock_->NextFrameSeconds();
    ++time_.frameCount;
    if (time_.frameCount == 1) return;  // the first frame starts the clocks at 0
    double scale = gameTimeHeld_ ? 0 : time_.timeScale;
    time_.unscaledDeltaTime = static_cast<float>(seconds);
    time_.deltaTime = static_cast<float>(seconds * scale);
    time_.realtime += seconds;
    time_.time += seconds * scale;
    physicsAccumulator_ += seconds * scale;
}

void Engine::RunPhysicsSteps() {
    // A small tolerance keeps 50 steps in each second of game time despite
    // rounding in the accumulated frame times.
    constexpr double kTolerance = 1e-9;
    float frameDelta = time_.deltaTime;
    // A long frame (a stall, a huge game speed) catches up at most this much
    // physics; the rest is dropped and counted, so a frame always ends.
    int stepsLeft = kMaxPhysicsStepsPerFrame;
    while (physicsAccumulator_ + kTolerance >= Time::kFixedDeltaTime) {
        if (stepsLeft-- == 0) {
            double dropped = std::floor((physicsAccumulator_ + kTolerance) / Time::kFixedDeltaTime);
            droppedPhysicsSteps_ += static_cast<uint64_t>(dropped);
            physicsAccumulator_ -= dropped * Time::kFixedDeltaTime;
            break;
        }
        physicsAccumulator_ -= Time::kFixedDeltaTime;
        time_.inPhysicsStep = true;
        time_.deltaTime = Time::kFixedDeltaTime;
        RunStep(kPhysicsStep, [](Component& c) { c.OnPhysicsStep(); });
        platform_->SimulatePhysics(Time::kFixedDeltaTime);
        time_.inPhysicsStep = false;
        time_.deltaTime = frameDelta;
    }
}

void Engine::ReadInput() {
    platform_->ReadInput();
    // Index loop: a service may make another one.
    for (size_t i = 0; i < gameModules_.size(); ++i) gameModules_[i]->ReadInput();
}

void Engine::StartNewComponents() {
    while (!pendingFirstRun_.empty()) {
        std::vector<Component*> due;
        due.swap(pendingFirstRun_);
        for (Component* c : due) {
            // Entries switched off since they were queued stay in the queue, skipped.
            if (c->firstRunDone_ || !c->on_) continue;
            c->firstRunDone_ = true;
            AddLive(*c);
            c->OnFirstRun();
        }
    }
}

void Engine::RunFrameSteps() {
    RunStep(kFrameStep, [](Component& c) { c.OnFrame(); });
}

void Engine::RunLateSteps() {
    RunStep(kLateStep, [](Component& c) { c.OnLateStep(); });
}

void Engine::EndFrame() {
    // The game's services first: what their callbacks start (a sound, the
    // sky, an address) is in this frame's output, and what they save is in
    // this frame's commit. Index loop: a callback may make another service.
    for (size_t i = 0; i < gameModules_.size(); ++i) gameModules_[i]->EndFrame();
    platform_->EndFrame();
    if (store_->HasPendingWrites()) store_->Commit();
}

void Engine::TearDown(Scene& scene) {
    for (size_t i = 0; i < gameModules_.size(); ++i) gameModules_[i]->SceneUnloading(scene);
    platform_->SceneUnloading(scene);
    // The whole scene goes, so nothing needs parking: run the steps only.
    for (size_t i = 0; i < scene.roots.size(); ++i) RunDestroySteps(*scene.roots[i]);
    // Destruction that the steps above asked for is moot now.
    std::erase_if(toDestroy_, [](SceneObject* o) { return o->IsDestroyed(); });
    std::erase_if(pendingFirstRun_, [](Component* c) { return c->Object().IsDestroyed(); });
}

void Engine::PutInPlace(Scene& scene) {
    // Over a copy: a created step may move roots to the survivors.
    std::vector<SceneObject*> roots;
    for (auto& root : scene.roots) roots.push_back(root.get());
    for (SceneObject* root : roots) AttachTree(*root);
    platform_->SceneLoaded(scene);
    for (size_t i = 0; i < gameModules_.size(); ++i) gameModules_[i]->SceneLoaded(scene);
}

void Engine::PutService(size_t slot, void* service, const char* type) {
    if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
    if (services_[slot]) throw std::logic_error(std::string("a second service of type ") + type + " for one engine");
    services_[slot] = service;
}

void Engine::MissingService(const char* type) {
    throw std::logic_error(std::string("the service of type ") + type + " is asked for before the platform has made it");
}

// Indices, not iterators: a step may add components (they wait for the next
// pass) or remove them (they leave a hole, compacted when nobody iterates).
template <class Call>
void Engine::RunStep(StepKind kind, Call call) {
    StepList& list = steps_[kind];
    const uint8_t skipBit = static_cast<uint8_t>(1u << kind);
    ++list.iterating;
    for (size_t i = 0, n = list.items.size(); i < n; ++i) {
        Component* c = list.items[i];
        // Components live apart on the heap: asking for one a few places
        // ahead hides most of the wait for its first cache line.
        if (i + kStepPrefetchAhead < n && list.items[i + kStepPrefetchAhead]) {
            __builtin_prefetch(list.items[i + kStepPrefetchAhead]);
        }
        if (!c) continue;
        call(*c);
        // The base class's empty step ran: this class has nothing to do here.
        if ((c->skipsSteps_ & skipBit) && c->stepIndex_[kind] == static_cast<int32_t>(i)) {
            list.items[i] = nullptr;
            c->stepIndex_[kind] = -1;
            list.holes = true;
        }
    }
    if (--list.iterating == 0 && list.holes) CompactStep(kind);
}

void Engine::AddLive(Component& component) {
    const auto skips = static_cast<uint8_t>(component.skipsSteps_ | component.class_->skippedSteps.load(std::memory_order_relaxed));
    for (int kind = 0; kind < kStepKinds; ++kind) {
        if (skips & (1u << kind)) continue;
        StepList& list = steps_[kind];
        component.stepIndex_[kind] = static_cast<int32_t>(list.items.size());
        list.items.push_back(&component);
    }
}

void Engine::RemoveLive(Component& component) {
    for (int kind = 0; kind < kStepKinds; ++kind) {
        int32_t& index = component.stepIndex_[kind];
        if (index < 0) continue;
        steps_[kind].items[index] = nullptr;
        steps_[kind].holes = true;  // compacted after the next pass, so removing many costs one sweep
        index = -1;
    }
}

void Engine::CompactStep(StepKind kind) {
    StepList& list = steps_[kind];
    size_t out = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        c->stepIndex_[kind] = static_cast<int32_t>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = false;
}

void Engine::SetupComponent(Component& component) {
    if (!component.created_) {
        component.created_ = true;
        component.OnCreated();
    }
    if (component.enabled_ && component.object_->ActiveInScene()) TurnOn(component);
}

void Engine::TurnOn(Component& component) {
    if (component.on_) return;
    component.on_ = true;
    if (component.firstRunDone_) {
        AddLive(component);
    } else {
        pendingFirstRun_.push_back(&component);
    }
    component.OnEnabled();
}

void Engine::TurnOff(Component& component) {
    if (!component.on_) return;
    component.on_ = false;
    RemoveLive(component);
    component.OnDisabled();
}

void Engine::AttachTree(SceneObject& root) {
    root.ForEachInTree([this](SceneObject& o) { o.engine_ = this; });
    bool parentActive = root.parent_ ? root.parent_->activeInScene_ : true;
    root.activeInScene_ = false;
    root.PropagateActive(parentActive);
}

void Engine::ObjectActivityChanged(SceneObject& object, bool active) {
    // Index loops: a step may add components to this object.
    if (active) {
        for (size_t i = 0; i < object.components_.size() && object.activeInScene_; ++i) {
            SetupComponent(*object.components_[i]);
        }
    } else {
        for (size_t i = 0; i < object.components_.size() && !object.activeInScene_; ++i) {
            Component& c = *object.components_[i];
            routines_.StopRoutines(c);
            TurnOff(c);
        }
    }
}

void Engine::ComponentEnabledChanged(Component& component) {
    if (!component.object_->ActiveInScene() || !component.created_) return;
    if (component.enabled_) {
        TurnOn(component);
    } else {
        TurnOff(component);
    }
}

void Engine::ComponentAttached(Component& component) {
    if (component.object_->ActiveInScene()) SetupComponent(component);
}

void Engine::Destroy(SceneObject& object) {
    if (object.markedForDestroy_ || object.destroyed_) return;
    object.markedForDestroy_ = true;
    toDestroy_.push_back(&object);
}

void Engine::CarryOutDestruction() {
    while (!toDestroy_.empty()) {
        std::vector<SceneObject*> due;
        due.swap(toDestroy_);
        for (SceneObject* object : due) {
            if (!object->destroyed_) DestroyNow(*object);
        }
    }
}

void Engine::DestroyNow(SceneObject& object) {
    RunDestroySteps(object);
    ParkDestroyed(object);
}

void Engine::RunDestroySteps(SceneObject& object) {
    if (object.activeInScene_) {
        object.activeSelf_ = false;
        object.PropagateActive(false);
    }
    object.ForEachInTree([this](SceneObject& o) {
        o.destroyed_ = true;
        o.activeInScene_ = false;
        for (auto& c : o.components_) {
            routines_.StopRoutines(*c);
            routines_.CancelCalls(*c);
            TurnOff(*c);
            if (c->created_ && !c->destroyedCalled_) {
                c->destroyedCalled_ = true;
                c->OnDestroyed();
            }
        }
    });
}

void Engine::ParkDestroyed(SceneObject& object) {
    // Park the object in its scene's list of destroyed objects.
    Scene* owner = nullptr;
    SceneObject& root = object.Root();
    Scene* current = scenes_.Current();
    if (current && std::any_of(current->roots.begin(), current->roots.end(),
                               [&](const auto& r) { return r.get() == &root; })) {
        owner = current;
    } else {
        owner = &survivors_;
    }
    std::unique_ptr<SceneObject> parked;
    if (object.parent_) {
        parked = object.parent_->DetachChild(object);
    } else {
        auto it = std::find_if(owner->roots.begin(), owner->roots.end(), [&](const auto& r) { return r.get() == &object; });
        if (it != owner->roots.end()) {
            parked = std::move(*it);
            owner->roots.erase(it);
        }
    }
    if (parked) owner->destroyed.push_back(std::move(parked));
}

void Engine::KeepAcrossScenes(SceneObject& object) {
    SceneObject& root = object.Root();
    Scene* current = scenes_.Current();
    if (!current) return;
    auto it = std::find_if(current->roots.begin(), current->roots.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == current->roots.end()) return;  // already surviving
    survivors_.roots.push_back(std::move(*it));
    current->roots.erase(it);
}

std::vector<SceneObject*> Engine::LoadedRoots() const {
    std::vector<SceneObject*> roots;
    if (Scene* current = scenes_.Current()) {
        for (const auto& r : current->roots) roots.push_back(r.get());
    }
    for (const auto& r : survivors_.roots) roots.push_back(r.get());
    return roots;
}

SceneObject* Engine::FindFirstWithClass(const ClassInfo& info) const {
    SceneObject* found = nullptr;
    for (SceneObject* root : LoadedRoots()) {
        root->ForEachInTree([&](SceneObject& o) {
            if (found || !o.ActiveInScene()) return;
            for (const auto& c : o.Components()) {
                if (c->Class().IsA(info)) {
                    found = &o;
                    return;
                }
            }
        });
        if (found) break;
    }
    return found;
}

void Engine::Log(const std::string& line) {
    if (!settings_.loggerEnabled) return;
    logLines_.push_back(line);
    if (logSink) logSink(line);
}

void Engine::ReportFault(const std::string& message) {
    faults_.push_back(message);
    if (faultSink) {
        faultSink(message);
    } else {
        std::cerr << "furrow: " << message << '\n';
    }
}

}  // namespace furrow
