#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/EngineModule.h"
#include "platform/core/PlatformServices.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SaveStore.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace furrow {

class Component;
class SceneObject;
struct ClassInfo;

// Settings and facts that the whole engine shares and that survive scene
// changes; the services read them, scripts see them on the "Engine" object.
struct EngineSettings {
    int32_t targetFrameRate = -1;
    int32_t vSyncCount = 1;
    int32_t sleepTimeout = -2;  // system setting
    float skyRotation = 0;
    bool autoSyncTransforms = true;
    bool loggerEnabled = true;
    std::string openedUrls;  // the last address opened
};

struct EngineOptions {
    // Where scenes/ and assets/ are.
    std::filesystem::path projectDir;
    // Where the save store lives; empty keeps it in memory.
    std::filesystem::path saveDir;
    uint32_t seed = 5489u;
    bool headless = true;
    // Start from an empty store: the one in saveDir is removed, once no other
    // copy of the game holds the folder.
    bool freshStore = false;
};

// Where log lines and faults go from the first moment, so that what the
// engine finds while it is made (a broken store, bad settings) reaches them.
struct EngineSinks {
    std::function<void(const std::string&)> log;
    std::function<void(const std::string&)> fault;
};

namespace detail {
size_t NextServiceSlot();
}

// Each type's place in an engine's tables (its services, its classes'
// current objects), counted out the first time the type is named, so a
// lookup is an index, not a hash.
template <class T>
size_t ServiceSlot() {
    static const size_t slot = detail::NextServiceSlot();
    return slot;
}

// The engine: owns the scenes, the clocks, the store and the services, and
// runs the frame.
class Engine : private SceneHost {
public:
    explicit Engine(EngineOptions options = {}, EngineSinks sinks = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame, as a list of named steps.
    void RunFrame();

    const Time& GetTime() const { return time_; }
    // Fixed steps a frame may run to catch up with game time (a third of a
    // second of physics at most), and how many were dropped beyond that so far.
    static constexpr int kMaxPhysicsStepsPerFrame = 16;
    uint64_t DroppedPhysicsSteps() const { return droppedPhysicsSteps_; }
    void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    // While held, game time stands (as at game speed 0) and the game speed
    // is left as the game set it: something over the game, such as a
    // full-screen advert, holds it without touching the game's own pause.
    // Real time goes on.
    void HoldGameTime(bool held) { gameTimeHeld_ = held; }
    bool GameTimeHeld() const { return gameTimeHeld_; }
    void SetClock(std::unique_ptr<FrameClock> clock) { clock_ = std::move(clock); }
    FrameClock& Clock() { return *clock_; }

    SaveStore& Store() { return *store_; }
    SceneManager& Scenes() { return scenes_; }
    RoutineScheduler& Routines() { return routines_; }
    Random& GetRandom() { return random_; }
    AssetCatalog& Assets() { return assets_; }
    EngineSettings& Settings() { return settings_; }
    const EngineOptions& Options() const { return options_; }

    // A service: one of the platform's, made with the engine, or one of the
    // game's, made the first time it is asked for.
    template <class T>
    T& Module() {
        if (T* found = FindModule<T>()) return *found;
        if constexpr (std::derived_from<T, EngineModule>) {
            auto module = std::make_unique<T>(*this);
            T& created = *module;
            Provide(created);
            gameModules_.push_back(std::move(module));
            return created;
        } else {
            MissingService(typeid(T).name());
        }
    }
    template <class T>
    T* FindModule() {
        size_t slot = ServiceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }
    // Puts a service in the slot of its type; the platform's services are
    // put there as they are made, so each may ask for those made before it.
    template <class T>
    void Provide(T& service) {
        PutService(ServiceSlot<T>(), &service, typeid(T).name());
    }

    // "The" object of a class, such as the driving scene's controller: kept
    // per engine, so two engines in one process never see each other's.
    template <class T>
    T* Current() const {
        size_t slot = ServiceSlot<T>();
        return slot < current_.size() ? static_cast<T*>(current_[slot]) : nullptr;
    }
    template <class T>
    void SetCurrent(T* object) {
        size_t slot = ServiceSlot<T>();
        if (slot >= current_.size()) current_.resize(slot + 1, nullptr);
        current_[slot] = object;
    }
    // Forgets the object if it is the current one of its class.
    template <class T>
    void ForgetCurrent(const T& object) {
        if (Current<T>() == &object) SetCurrent<T>(nullptr);
    }

    // Objects. Destruction is carried out at the end of the frame.
    void Destroy(SceneObject& object);
    // Moves a root object (or the root of the object) to the set that
    // survives scene changes.
    void KeepAcrossScenes(SceneObject& object);
    // The loaded scenes' root objects: the current scene's, then the survivors'.
    std::vector<SceneObject*> LoadedRoots() const;
    SceneObject* FindFirstWithClass(const ClassInfo& info) const;
    template <class T>
    T* FindFirst() const;
    // The objects of the survivors and the engine's own object.
    Scene& Survivors() { return survivors_; }

    // Log lines of the game: printed, and kept for the scenario runner.
    void Log(const std::string& line);
    const std::vector<std::string>& LogLines() const { return logLines_; }
    std::function<void(const std::string&)> logSink;
    // Faults (a scene that cannot be loaded, a broken store): always reported.
    void ReportFault(const std::string& message) override;
    const std::vector<std::string>& Faults() const { return faults_; }
    std::function<void(const std::string&)> faultSink;

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Used by the object and component machinery.
    void AttachTree(SceneObject& root);
    void ObjectActivityChanged(SceneObject& object, bool active);
    void ComponentEnabledChanged(Component& component);
    void ComponentAttached(Component& component);
    void DestroyNow(SceneObject& object);
    // The disabled and destroyed steps of a subtree, leaving it in place.
    void RunDestroySteps(SceneObject& object);
    void SetupComponent(Component& component);

private:
    void TearDown(Scene& scene) override;
    void PutInPlace(Scene& scene) override;

    void AdvanceClock();
    void RunPhysicsSteps();
    void ReadInput();
    void StartNewComponents();
    void RunFrameSteps();
    void RunLateSteps();
    void CarryOutDestruction();
    void EndFrame();

    void PutService(size_t slot, void* service, const char* type);
    [[noreturn]] static void MissingService(const char* type);

    void ParkDestroyed(SceneObject& object);
    void TurnOn(Component& component);
    void TurnOff(Component& component);
    void AddLive(Component& component);
    void RemoveLive(Component& component);
    enum StepKind { kPhysicsStep, kFrameStep, kLateStep, kStepKinds };
    template <class Call>
    void RunStep(StepKind kind, Call call);
    void CompactStep(StepKind kind);

    EngineOptions options_;
    Time time_;
    std::unique_ptr<FrameClock> clock_;
    std::unique_ptr<SaveStore> store_;
    Random random_;
    AssetCatalog assets_;
    EngineSettings settings_;
    RoutineScheduler routines_;
    Scene survivors_;
    SceneManager scenes_;
    // By ServiceSlot<T>(): the platform's services and the game's.
    std::vector<void*> services_;
    // By ServiceSlot<T>() of the class: each class's current object.
    std::vector<void*> current_;
    std::unique_ptr<PlatformServices> platform_;
    std::vector<std::unique_ptr<EngineModule>> gameModules_;  // in the order they were made

    // The components taking part in each step. A step that joins while its
    // list runs waits for the next pass; one that leaves is skipped at once.
    struct StepList {
        std::vector<Component*> items;
        int iterating = 0;
        bool holes = false;
    };
    StepList steps_[kStepKinds];
    std::vector<Component*> pendingFirstRun_;
    std::vector<SceneObject*> toDestroy_;
    double physicsAccumulator_ = 0;
    bool gameTimeHeld_ = false;
    uint64_t droppedPhysicsSteps_ = 0;

    std::vector<std::string> logLines_;
    std::vector<std::string> faults_;
    bool quitRequested_ = false;
};

template <class T>
T* Engine::FindFirst() const {
    for (SceneObject* root : LoadedRoots()) {
        if (T* found = root->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
}

}  // namespace furrow
