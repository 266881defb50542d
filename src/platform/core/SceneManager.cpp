/*
 * Requests to load a scene are noted at once and carried out by CarryOutChanges, so the current
 * scene goes on until then. LoadScene leaves a copy of the build entry in pending_, and its file
 * is read when the change is due. LoadSceneAsync reads on a worker thread where it can, and the
 * operation waits in async_ until it is built and may activate. Both ways end in Activate. The
 * build list has to be filled first, since names and indices are looked up in it.
 */
#include "platform/core/SceneManager.h"

#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/JsonFile.h"
#include "platform/core/SceneFile.h"

namespace furrow {

// The worker writes into this object through a raw pointer, so it has to end before the members
// go. Destroying a thread that is still joinable would also end the program.
SceneLoadOperation::~SceneLoadOperation() {
    if (worker_.joinable()) worker_.join();
}

SceneManager::SceneManager(SceneHost& host, std::filesystem::path projectDir, const AssetCatalog& assets, bool headless)
    : host_(host), projectDir_(std::move(projectDir)), assets_(assets), headless_(headless) {}

// Callers may hold an operation longer than the manager lives, so its own destructor could join
// too late: the workers use the asset catalog by reference.
SceneManager::~SceneManager() {
    for (auto& operation : async_) {
        if (operation->worker_.joinable()) operation->worker_.join();
    }
}

// build_ is replaced only after the whole list has been read, so a failure at a later entry leaves
// the earlier list in force.
bool SceneManager::ReadBuildList() {
    const std::string name = "scenes/build.json";
    JsonFileRead read = ReadJsonFile(projectDir_ / "scenes" / "build.json", name, projectDir_ / "scenes");
    if (!read.document) {
        host_.ReportFault(read.missing ? name + ": cannot be read" : read.fault);
        return false;
    }
    const nlohmann::json& list = *read.document;
    try {
        std::vector<BuildScene> scenes;
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& entry = list.at(i);
            BuildScene scene{entry.at("name").get<std::string>(), entry.at("index").get<int>(), {}};
            std::string file = scene.name + ".json";
            if (std::string why = DataPathFault(projectDir_ / "scenes", file); !why.empty()) {
                host_.ReportFault(name + ": /" + std::to_string(i) + "/name: scene file " + why +
                                  " (a scene is a file under scenes/)");
                return false;
            }
            scene.file = projectDir_ / "scenes" / file;
            scenes.push_back(std::move(scene));
        }
        build_ = std::move(scenes);
        return true;
    } catch (const nlohmann::json::exception& e) {
        host_.ReportFault(name + ": expected [{\"name\": NAME, \"index\": N}, ...]: " + e.what());
        return false;
    }
}

// The first match wins when a name occurs twice. The pointer leads into build_, so callers that
// wait copy the entry.
const BuildScene* SceneManager::FindInBuild(std::string_view name) const {
    for (const auto& scene : build_) {
        if (scene.name == name) return &scene;
    }
    return nullptr;
}

const BuildScene* SceneManager::FindInBuild(int index) const {
    for (const auto& scene : build_) {
        if (scene.index == index) return &scene;
    }
    return nullptr;
}

std::string SceneManager::UnknownScene(const std::string& what) const {
    std::string known;
    for (const auto& scene : build_) {
        known += (known.empty() ? "" : ", ") + ("\"" + scene.name + "\" (" + std::to_string(scene.index) + ")");
    }
    return what + " is not in the build's scene list; known scenes: " + (known.empty() ? "none" : known);
}

bool SceneManager::LoadScene(std::string_view name) {
    const BuildScene* scene = FindInBuild(name);
    if (!scene) {
        host_.ReportFault(UnknownScene("scene \"" + std::string(name) + "\""));
        return false;
    }
    // A second call before the change is carried out overwrites the first.
    pending_ = *scene;
    return true;
}

bool SceneManager::LoadScene(int index) {
    const BuildScene* scene = FindInBuild(index);
    if (!scene) {
        host_.ReportFault(UnknownScene("scene index " + std::to_string(index)));
        return false;
    }
    pending_ = *scene;
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const BuildScene* scene = FindInBuild(name);
    if (!scene) {
        host_.ReportFault(UnknownScene("scene \"" + std::string(name) + "\""));
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->scene_ = *scene;
    operation->headless_ = headless_;
    // The lambda takes a raw pointer because a shared one could make the worker the last owner,
    // and the destructor would then join its own thread. projectDir is copied, so the worker reads
    // nothing of the manager's.
    SceneLoadOperation* raw = operation.get();
    auto read = [raw, projectDir = projectDir_, &assets = assets_] {
        // Progress stays below 0.9 while reading: 0.5 passes as it is, 0.95 becomes 0.89.
        auto result = std::make_unique<SceneLoadResult>(ReadSceneFile(
            raw->scene_.file, projectDir, assets, [raw](float p) { raw->progress_.store(std::min(p, 0.89f)); }));
        // Stored before built_ is set, because the frame's thread takes result_ as ready once it
        // sees that flag.
        raw->result_ = std::move(result);
        // 0.9 means built: the scene waits for its activation.
        raw->built_.store(true);
        raw->progress_.store(0.9f);
    };
    try {
        operation->worker_ = std::thread(read);
    } catch (const std::system_error&) {
        // Where no thread can be started (a browser's page without workers)
        // the scene is read at the start of the next frame, as a headless
        // run waits for its worker there.
        operation->readInPlace_ = read;
    }
    async_.push_back(operation);
    return operation;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int index) {
    const BuildScene* scene = FindInBuild(index);
    if (!scene) {
        host_.ReportFault(UnknownScene("scene index " + std::to_string(index)));
        return nullptr;
    }
    return LoadSceneAsync(scene->name);
}

void SceneManager::CarryOutChanges() {
    if (pending_) {
        // Moved out and cleared before loading, so that a LoadScene call from a sceneLoaded
        // listener is kept for the next frame.
        BuildScene scene = std::move(*pending_);
        pending_.reset();
        LoadBuilt(scene);
    }
    for (size_t i = 0; i < async_.size();) {
        auto operation = async_[i];
        // Headless runs must be reproducible to the frame: they wait for the
        // worker here, so a load always holds at 0.9 from the next frame on.
        if (headless_ && operation->worker_.joinable()) operation->worker_.join();
        if (operation->readInPlace_) std::exchange(operation->readInPlace_, nullptr)();
        operation->progressAtFrameStart_ = operation->progress_.load();
        if (!operation->built_.load() || !operation->allowSceneActivation) {
            ++i;
            continue;
        }
        // The worker may still have its last store of 0.9 to do; joining first keeps that from
        // landing on top of the 1.0 below.
        if (operation->worker_.joinable()) operation->worker_.join();
        // Erased before Activate, since a listener may start another load and grow async_. The
        // local shared_ptr keeps the operation alive, and i stays put because the next entry moves
        // into its place.
        async_.erase(async_.begin() + static_cast<long>(i));
        SceneLoadResult& result = *operation->result_;
        if (!result.scene) {
            for (const auto& fault : result.faults) host_.ReportFault(fault);
            host_.ReportFault("scene \"" + operation->scene_.name + "\" was not loaded; the current scene goes on");
        } else {
            result.scene->name = operation->scene_.name;
            result.scene->buildIndex = operation->scene_.index;
            Activate(std::move(result.scene));
        }
        operation->progress_.store(1.0f);
        operation->progressAtFrameStart_ = 1.0f;
        // Set last, so whoever sees IsDone also sees full progress. A failed read ends here too,
        // so done does not mean loaded.
        operation->done_.store(true);
    }
}

bool SceneManager::LoadBuilt(const BuildScene& scene) {
    SceneLoadResult result = ReadSceneFile(scene.file, projectDir_, assets_);
    if (!result.scene) {
        for (const auto& fault : result.faults) host_.ReportFault(fault);
        host_.ReportFault("scene \"" + scene.name + "\" was not loaded; the current scene goes on");
        return false;
    }
    result.scene->name = scene.name;
    result.scene->buildIndex = scene.index;
    Activate(std::move(result.scene));
    return true;
}

void SceneManager::UnloadCurrent() {
    if (!current_) return;
    host_.TearDown(*current_);
    current_.reset();
}

// The scene must not be null. The old one is gone before the new one is put in place, and
// listeners hear of it after that.
void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    UnloadCurrent();
    current_ = std::move(scene);
    host_.PutInPlace(*current_);
    sceneLoaded.Emit(*current_, "Single");
}

}  // namespace furrow
