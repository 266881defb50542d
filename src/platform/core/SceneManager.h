#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Signal.h"

namespace furrow {

class AssetCatalog;
struct SceneLoadResult;

// What the scene manager asks of the engine that runs its scenes.
class SceneHost {
public:
    virtual void ReportFault(const std::string& message) = 0;
    // Runs the disabled and destroyed steps of every object of a scene that
    // goes, and drops the work still queued for them.
    virtual void TearDown(Scene& scene) = 0;
    // Brings the objects of a scene that has just become current to life.
    virtual void PutInPlace(Scene& scene) = 0;

protected:
    ~SceneHost() = default;
};

struct BuildScene {
    std::string name;
    int index;
    std::filesystem::path file;
};

// A scene being read in the background. Progress runs from 0 to 0.9 while
// the file is read and built, holds at 0.9 until activation is allowed, and
// the scene replaces the current one at the start of the next frame. In
// headless runs the next frame waits for the reading to finish, and the
// progress seen is the one taken then, so no run depends on the worker's pace.
class SceneLoadOperation {
public:
    ~SceneLoadOperation();
    float Progress() const { return headless_ ? progressAtFrameStart_ : progress_.load(); }
    bool IsDone() const { return done_.load(); }
    bool allowSceneActivation = true;
    const std::string& SceneName() const { return scene_.name; }

private:
    friend class SceneManager;
    BuildScene scene_;
    std::atomic<float> progress_{0};
    bool headless_ = false;
    float progressAtFrameStart_ = 0;
    std::atomic<bool> built_{false};
    std::atomic<bool> done_{false};
    std::unique_ptr<SceneLoadResult> result_;
    std::thread worker_;
    std::function<void()> readInPlace_;  // where no worker could be started
};

class SceneManager {
public:
    // Scene files are read from projectDir/scenes and may name the assets of
    // the catalog. Headless runs wait for background reads (see
    // CarryOutChanges), so they are the same to the frame on every machine.
    SceneManager(SceneHost& host, std::filesystem::path projectDir, const AssetCatalog& assets, bool headless);
    ~SceneManager();

    // Reads scenes/build.json: [{"name": ..., "index": ...}, ...].
    bool ReadBuildList();
    void SetBuildList(std::vector<BuildScene> scenes) { build_ = std::move(scenes); }
    const std::vector<BuildScene>& BuildList() const { return build_; }
    const BuildScene* FindInBuild(std::string_view name) const;
    const BuildScene* FindInBuild(int index) const;

    // Replaces the current scene at the start of the next frame. An unknown
    // name or index is reported (naming the known scenes) and changes nothing.
    bool LoadScene(std::string_view name);
    bool LoadScene(int index);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int index);

    // Puts a built scene in place at once (tests, and the loads above).
    void Activate(std::unique_ptr<Scene> scene);
    Scene* Current() const { return current_.get(); }
    bool HasPendingChange() const { return pending_.has_value() || !async_.empty(); }

    // Fires after each load with the scene and the load mode's name ("Single").
    Signal<SceneManager, Scene&, const std::string&> sceneLoaded;

    // The frame's first step: carries out due scene changes.
    void CarryOutChanges();
    void UnloadCurrent();

private:
    std::string UnknownScene(const std::string& what) const;
    bool LoadBuilt(const BuildScene& scene);

    SceneHost& host_;
    std::filesystem::path projectDir_;
    const AssetCatalog& assets_;
    bool headless_;
    std::vector<BuildScene> build_;
    std::unique_ptr<Scene> current_;
    std::optional<BuildScene> pending_;
    std::vector<std::shared_ptr<SceneLoadOperation>> async_;
};

}  // namespace furrow
