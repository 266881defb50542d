#pragma once

// What a scene file's values point at (objects, components, event calls)
// and the checks its components make, kept while its objects are built and
// settled once every object its paths may name exists.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/FieldCodec.h"

namespace furrow {

class AssetCatalog;
class Component;
struct EventCall;

// One file read for a scene: the scene itself, one prefab instance, or the
// base a scene is built on.
struct SceneScope {
    std::string file;
    std::vector<SceneObject*> roots;
    // Set on a base: the scene built on it. The base's paths start from that
    // scene's roots, and its faults say which scene it was read for.
    SceneScope* sceneOfBase = nullptr;

    SceneScope& PathScope() { return sceneOfBase ? *sceneOfBase : *this; }
};

class SceneFileLinks {
public:
    using FaultSink = std::function<void(const SceneScope&, const std::string& pointer, const std::string& message)>;

    SceneFileLinks(const AssetCatalog& assets, FaultSink fault) : assets_(assets), fault_(std::move(fault)) {}

    // What the value codecs see while they read one file's values.
    class Reader : public SceneValueReader {
    public:
        Reader(SceneFileLinks& links, SceneScope& scope) : links_(links), scope_(scope) {}
        const AssetCatalog& Assets() const override { return links_.assets_; }
        void Fault(const std::string& pointer, const std::string& message) override {
            links_.fault_(scope_, pointer, message);
        }
        void Refer(const std::string& pointer, const std::string& path, const FieldType& type, void* field) override;
        void Bind(const std::string& pointer, EventCall& call, const std::string& targetPath, const std::string& callName,
                  const nlohmann::json* argument) override;

    private:
        SceneFileLinks& links_;
        SceneScope& scope_;
    };

    // The component's own checks run once its references are settled.
    void Check(SceneScope& scope, const std::string& pointer, Component& component);

    // Settles everything read in the files whose paths start from `scope`'s roots.
    void Resolve(SceneScope& scope);

private:
    struct PendingReference {
        SceneScope* scope;
        std::string pointer;
        std::string path;
        const FieldType* type;  // Object or ComponentRef
        void* field;
    };
    struct PendingCheck {
        SceneScope* scope;
        std::string pointer;
        Component* component;
    };
    struct PendingCall {
        SceneScope* scope;
        std::string pointer;
        EventCall* call;
        std::string targetPath;
        std::string callName;
        const nlohmann::json* argument;  // null when absent
    };

    void ResolveReference(const PendingReference& ref);
    void ResolveCall(const PendingCall& pending);

    const AssetCatalog& assets_;
    FaultSink fault_;
    std::vector<PendingReference> references_;
    std::vector<PendingCall> calls_;
    std::vector<PendingCheck> checks_;
};

}  // namespace furrow
