#include "platform/core/SceneFile.h"

#include <map>
#include <optional>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/FaultList.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/JsonFile.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/ObjectStamp.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

using Json = nlohmann::json;

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The objects of one file (a scene or one prefab instance), against which
// that file's paths are resolved.
struct Scope {
    std::string file;
    std::vector<SceneObject*> roots;
};

struct PendingReference {
    Scope* scope;
    std::string pointer;
    std::string path;
    const FieldType* type;  // Object or ComponentRef
    void* field;
};

struct PendingCheck {
    Scope* scope;
    std::string pointer;
    Component* component;
};

struct PendingCall {
    Scope* scope;
    std::string pointer;
    EventCall* call;
    std::string targetPath;
    std::string callName;
    const Json* argument;  // null when absent
};

class SceneBuilder {
public:
    SceneBuilder(std::filesystem::path projectDir, const AssetCatalog& assets, const SceneLimits& limits)
        : projectDir_(std::move(projectDir)), assets_(assets), limits_(limits) {}

    FaultList faults;

    std::vector<std::unique_ptr<SceneObject>> BuildFile(const std::filesystem::path& file,
                                                        const std::function<void(float)>& progress) {
        std::vector<std::unique_ptr<SceneObject>> roots;
        const Json* document = Load(file);
        if (!document) return roots;
        Scope& scope = NewScope(file);
        if (!CheckDocument(*document, scope.file)) return roots;
        const Json& objects = (*document)["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            roots.push_back(BuildObject(objects[i], "/objects/" + std::to_string(i), scope));
            scope.roots.push_back(roots.back().get());
            if (progress) progress(0.9f * static_cast<float>(i + 1) / static_cast<float>(objects.size() + 1));
        }
        CheckDuplicates(scope.roots, "/objects", scope.file, "");
        Resolve(scope);
        return roots;
    }

private:
    Scope& NewScope(const std::filesystem::path& file) {
        scopes_.push_back(std::make_unique<Scope>());
        scopes_.back()->file = DisplayName(file);
        return *scopes_.back();
    }

    std::string DisplayName(const std::filesystem::path& file) const {
        std::error_code ec;
        auto relative = std::filesystem::relative(file, projectDir_, ec);
        if (!ec && !relative.empty() && !relative.string().starts_with("..")) return relative.string();
        return file.string();
    }

    void Fault(const std::string& file, const std::string& pointer, const std::string& message) {
        faults.Add(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message);
    }

    const Json* Load(const std::filesystem::path& file) {
        std::string key = file.lexically_normal().string();
        if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
        JsonFileRead read = ReadJsonFile(file, DisplayName(file));
        if (!read.document) {
            faults.Add(read.fault);
            cache_[key] = nullptr;
            return nullptr;
        }
        return (cache_[key] = std::make_unique<Json>(std::move(*read.document))).get();
    }

    bool CheckDocument(const Json& document, const std::string& file) {
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
            Fault(file, "", "expected an object with an \"objects\" array");
            return false;
        }
        for (const auto& [key, value] : document.items()) {
            if (key != "objects") Fault(file, "/" + key, "unknown key (expected only \"objects\")");
        }
        return true;
    }

    std::unique_ptr<SceneObject> BuildObject(const Json& entry, const std::string& pointer, Scope& scope) {
        if (!entry.is_object()) {
            Fault(scope.file, pointer, "expected an object, found " + ShortJson(entry));
            return std::make_unique<SceneObject>("?");
        }
        static const std::vector<std::string> keys = {"name", "tag", "active", "position", "rotation", "scale",
                                                      "components", "children", "prefab", "grid", "overrides"};
        static const std::unordered_set<std::string_view> known(keys.begin(), keys.end());
        for (const auto& [key, value] : entry.items()) {
            if (!known.contains(key)) {
                Fault(scope.file, pointer + "/" + key, "unknown key (expected one of: " + JoinNames(keys) + ")");
            }
        }
        std::unique_ptr<SceneObject> object;
        bool isInstance = entry.contains("prefab");
        if (isInstance) {
            object = Instantiate(entry["prefab"], pointer + "/prefab", scope);
        } else {
            object = std::make_unique<SceneObject>("Object");
            if (!entry.contains("name")) Fault(scope.file, pointer, "missing \"name\"");
        }
        if (entry.contains("overrides") && !isInstance) {
            Fault(scope.file, pointer + "/overrides", "\"overrides\" only applies to a prefab instance");
        }
        ApplyProperties(*object, entry, pointer, scope, isInstance);
        if (entry.contains("grid")) BuildGrid(*object, entry["grid"], pointer + "/grid", scope);
        if (isInstance && entry.contains("overrides")) ApplyOverrides(*object, entry["overrides"], pointer + "/overrides", scope);
        return object;
    }

    // Name, tag, flag, pose, components and children of an entry, applied to
    // a new object or over a prefab instance.
    void ApplyProperties(SceneObject& object, const Json& entry, const std::string& pointer, Scope& scope, bool patch) {
        if (auto name = ReadString(entry, "name", pointer, scope)) {
            if (name->find_first_of("/#$%") != std::string::npos) {
                Fault(scope.file, pointer + "/name", "the name " + ShortJson(entry["name"]) +
                                                         " holds one of / # $ %, which object paths give a meaning to");
            }
            object.SetName(*name);
        }
        if (auto tag = ReadString(entry, "tag", pointer, scope)) object.SetTag(*tag);
        bool active = true;
        if (entry.contains("active") && Read(FieldTypeOf<bool>(), entry["active"], &active, pointer + "/active", scope)) {
            object.SetActive(active);
        }
        Transform& transform = object.GetTransform();
        Vector3 v;
        if (ReadVector(entry, "position", pointer, scope, v)) transform.SetLocalPosition(v);
        if (ReadVector(entry, "rotation", pointer, scope, v)) transform.SetLocalRotation(Quaternion::Euler(v));
        if (ReadVector(entry, "scale", pointer, scope, v)) transform.SetLocalScale(v);
        if (entry.contains("components")) ApplyComponents(object, entry["components"], pointer + "/components", scope, patch);
        if (entry.contains("children")) {
            const Json& children = entry["children"];
            if (!children.is_array()) {
                Fault(scope.file, pointer + "/children", "expected an array of objects");
            } else {
                for (size_t i = 0; i < children.size(); ++i) {
                    object.AddChild(BuildObject(children[i], pointer + "/children/" + std::to_string(i), scope));
                }
            }
        }
        std::vector<SceneObject*> children;
        for (size_t i = 0; i < object.ChildCount(); ++i) children.push_back(&object.Child(i));
        CheckDuplicates(children, pointer + "/children", scope.file, object.Name() + "/");
    }

    std::optional<std::string> ReadString(const Json& entry, const char* key, const std::string& pointer, Scope& scope) {
        std::string text;
        if (!entry.contains(key) || !Read(FieldTypeOf<std::string>(), entry[key], &text, pointer + "/" + key, scope)) {
            return std::nullopt;
        }
        return text;
    }

    bool ReadVector(const Json& entry, const char* key, const std::string& pointer, Scope& scope, Vector3& out) {
        return entry.contains(key) && Read(FieldTypeOf<Vector3>(), entry[key], &out, pointer + "/" + key, scope);
    }

    // What the value codecs see of this builder while they read one file's values.
    class ValueReader : public SceneValueReader {
    public:
        ValueReader(SceneBuilder& builder, Scope& scope) : builder_(builder), scope_(scope) {}
        const AssetCatalog& Assets() const override { return builder_.assets_; }
        void Fault(const std::string& pointer, const std::string& message) override {
            builder_.Fault(scope_.file, pointer, message);
        }
        void Refer(const std::string& pointer, const std::string& path, const FieldType& type, void* field) override {
            builder_.references_.push_back({&scope_, pointer, path, &type, field});
        }
        void Bind(const std::string& pointer, EventCall& call, const std::string& targetPath, const std::string& callName,
                  const Json* argument) override {
            builder_.calls_.push_back({&scope_, pointer, &call, targetPath, callName, argument});
        }

    private:
        SceneBuilder& builder_;
        Scope& scope_;
    };

    bool Read(const FieldType& type, const Json& value, void* out, const std::string& pointer, Scope& scope) {
        ValueReader reader(*this, scope);
        return ReadSceneValue(type, value, out, pointer, reader);
    }

    void ApplyComponents(SceneObject& object, const Json& list, const std::string& pointer, Scope& scope, bool patch) {
        if (!list.is_array()) {
            Fault(scope.file, pointer, "expected an array of components");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = pointer + "/" + std::to_string(i);
            const Json& entry = list[i];
            if (!entry.is_object() || !entry.contains("class") || !entry["class"].is_string()) {
                Fault(scope.file, at, "expected a component: {\"class\": NAME, FIELD: VALUE, ...}");
                continue;
            }
            std::string className = entry["class"].get<std::string>();
            const ClassInfo* info = ClassRegistry::Get().Find(className);
            if (!info || !info->isComponent || !info->create) {
                std::vector<std::string> known;
                for (const ClassInfo* c : ClassRegistry::Get().All()) {
                    if (c->isComponent && c->create && !c->engineOnly) known.push_back(c->name);
                }
                Fault(scope.file, at + "/class", "unknown component class " + Quote(className) + " (known: " + JoinNames(known) + ")");
                continue;
            }
            if (info->engineOnly) {
                Fault(scope.file, at + "/class", "class " + Quote(className) +
                                                     " belongs to the engine and cannot be put on an object in a scene file");
                continue;
            }
            Component* component = nullptr;
            if (patch) {
                for (const auto& c : object.Components()) {
                    if (&c->Class() == info) component = c.get();
                }
            }
            if (!component) {
                component = &object.AddComponent(*info);
                checks_.push_back({&scope, at, component});
            }
            for (const auto& [key, value] : entry.items()) {
                if (key == "class") continue;
                if (key == "enabled") {
                    bool enabled = true;
                    if (Read(FieldTypeOf<bool>(), value, &enabled, at + "/enabled", scope)) component->SetEnabled(enabled);
                    continue;
                }
                const FieldInfo* field = info->FindField(key);
                if (!field) {
                    std::vector<std::string> known;
                    for (const ClassInfo* c = info; c; c = c->Base()) {
                        for (const auto& f : c->fields) known.push_back(f.name);
                    }
                    Fault(scope.file, at + "/" + key, "unknown field " + Quote(key) + " of class " + info->name +
                                                          " (known: " + JoinNames(known) + ")");
                    continue;
                }
                SetField(*component, *field, value, at + "/" + key, scope);
            }
        }
    }

    void SetField(Component& component, const FieldInfo& field, const Json& value, const std::string& pointer, Scope& scope) {
        void* instance = static_cast<void*>(&component);
        if (field.address) {
            Read(*field.type, value, field.address(instance), pointer, scope);
            if (recording_) (*recording_)[&component].push_back({&field, nullptr});
            return;
        }
        // A property is written by copy, so it cannot wait for references or event bindings.
        switch (field.type->kind) {
            case FieldKind::Object:
            case FieldKind::ComponentRef:
            case FieldKind::EventList:
            case FieldKind::Array: return Fault(scope.file, pointer, "this field is set by the game, not by scene files");
            default: break;
        }
        std::shared_ptr<void> parsed = field.type->make();
        if (!Read(*field.type, value, parsed.get(), pointer, scope)) return;
        field.set(instance, parsed.get());
        if (recording_) (*recording_)[&component].push_back({&field, std::move(parsed)});
    }

    std::unique_ptr<SceneObject> Instantiate(const Json& prefabName, const std::string& pointer, Scope& outer) {
        if (!prefabName.is_string()) {
            Fault(outer.file, pointer, "expected a prefab file name, found " + ShortJson(prefabName));
            return std::make_unique<SceneObject>("?");
        }
        if (std::string why = DataPathFault(projectDir_ / "scenes", prefabName.get<std::string>()); !why.empty()) {
            Fault(outer.file, pointer, "prefab " + why + " (a prefab is a file under scenes/)");
            return std::make_unique<SceneObject>("?");
        }
        if (++instances_ > limits_.prefabInstances) {
            if (instances_ == limits_.prefabInstances + 1) {
                Fault(outer.file, pointer, "more than " + std::to_string(limits_.prefabInstances) +
                                               " prefab instances in one scene (prefabs fan out too far)");
            }
            return std::make_unique<SceneObject>("?");
        }
        std::filesystem::path file = projectDir_ / "scenes" / prefabName.get<std::string>();
        std::string key = file.lexically_normal().string();
        if (std::find(instantiating_.begin(), instantiating_.end(), key) != instantiating_.end()) {
            Fault(outer.file, pointer, "prefab " + ShortJson(prefabName) + " contains itself");
            return std::make_unique<SceneObject>("?");
        }
        const Json* document = Load(file);
        if (!document) {
            Fault(outer.file, pointer, "prefab " + ShortJson(prefabName) + " could not be read");
            return std::make_unique<SceneObject>("?");
        }
        Scope& scope = NewScope(file);
        if (!CheckDocument(*document, scope.file) || (*document)["objects"].size() != 1) {
            Fault(scope.file, "/objects", "a prefab holds exactly one root object");
            return std::make_unique<SceneObject>("?");
        }
        instantiating_.push_back(key);
        auto root = BuildObject((*document)["objects"][0], "/objects/0", scope);
        instantiating_.pop_back();
        scope.roots.push_back(root.get());
        Resolve(scope);
        return root;
    }

    void ApplyOverrides(SceneObject& instance, const Json& overrides, const std::string& pointer, Scope& scope) {
        if (!overrides.is_object()) return Fault(scope.file, pointer, "expected {\"Child/Path\": {...}, ...}");
        for (const auto& [path, patch] : overrides.items()) {
            std::string at = pointer + "/" + path;
            std::string error;
            SceneObject* target = FindByPath({&instance}, instance.Name() + "/" + path, &error);
            if (!target) {
                Fault(scope.file, at, "no object at " + Quote(path) + " in the prefab: " + error);
                continue;
            }
            if (!patch.is_object()) {
                Fault(scope.file, at, "expected an object of overrides");
                continue;
            }
            ApplyProperties(*target, patch, at, scope, true);
        }
    }

    void BuildGrid(SceneObject& object, const Json& grid, const std::string& pointer, Scope& scope) {
        if (!grid.is_object()) return Fault(scope.file, pointer, "expected {\"prefab\": ..., \"rows\": R, \"columns\": C, \"spacing\": [dx, dz]}");
        auto count = [&](const char* key) -> int {
            if (!grid.contains(key) || !grid[key].is_number_integer() || grid[key].get<int64_t>() < 1 ||
                grid[key].get<int64_t>() > 100000) {
                Fault(scope.file, pointer + "/" + key, "expected a whole number from 1 to 100000");
                return 0;
            }
            return grid[key].get<int>();
        };
        int rows = count("rows");
        int columns = count("columns");
        // Multiplied only once each is known to be small, so the product cannot overflow.
        if (const int64_t cells = int64_t{rows} * columns; cells > static_cast<int64_t>(limits_.gridCells)) {
            return Fault(scope.file, pointer, "rows x columns is " + std::to_string(cells) + ", more than the " +
                                                  std::to_string(limits_.gridCells) + " cells a grid may have");
        }
        Vector2 spacing{1, 1};
        if (grid.contains("spacing")) {
            Read(FieldTypeOf<Vector2>(), grid["spacing"], &spacing, pointer + "/spacing", scope);
        }
        for (const auto& [key, v] : grid.items()) {
            if (key != "prefab" && key != "rows" && key != "columns" && key != "spacing") {
                Fault(scope.file, pointer + "/" + key, "unknown key (expected prefab, rows, columns, spacing)");
            }
        }
        if (!grid.contains("prefab")) return Fault(scope.file, pointer, "missing \"prefab\"");
        if (rows == 0 || columns == 0) return;
        size_t faultsBefore = faults.Count();
        // The first cell is read from the prefab; while it reads without a
        // fault, the others are copies of it, each counting as many prefab
        // instances as it did.
        size_t instancesBefore = instances_;
        FieldWrites writes;
        FieldWrites* outer = std::exchange(recording_, &writes);
        std::unique_ptr<SceneObject> first = Instantiate(grid["prefab"], pointer + "/prefab", scope);
        recording_ = outer;
        size_t instancesPerCell = instances_ - instancesBefore;
        std::optional<ObjectStamp> stamp;
        if (faults.Count() == faultsBefore) stamp.emplace(std::move(first), std::move(writes));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                std::unique_ptr<SceneObject> cell;
                if (!stamp) {
                    cell = std::move(first);
                } else if (r == 0 && c == 0) {
                    cell = stamp->Copy(recording_);
                } else if (instances_ + instancesPerCell > limits_.prefabInstances) {
                    // Read from the file, this cell reports where the limit is crossed.
                    cell = Instantiate(grid["prefab"], pointer + "/prefab", scope);
                } else {
                    instances_ += instancesPerCell;
                    cell = stamp->Copy(recording_);
                }
                cell->SetName(cell->Name() + "_" + std::to_string(r) + "_" + std::to_string(c));
                Vector3 at = cell->GetTransform().LocalPosition();
                cell->GetTransform().SetLocalPosition(at + Vector3{static_cast<float>(c) * spacing.x, 0, static_cast<float>(r) * spacing.y});
                object.AddChild(std::move(cell));
                if (faults.Count() > faultsBefore) return;  // one broken prefab, not 100,000 reports
            }
        }
    }

    void CheckDuplicates(const std::vector<SceneObject*>& siblings, const std::string& pointer, const std::string& file,
                         const std::string& parentPath) {
        std::map<std::string_view, size_t> seen;
        for (size_t i = 0; i < siblings.size(); ++i) {
            auto [it, fresh] = seen.emplace(siblings[i]->Name(), i);
            if (!fresh) {
                Fault(file, pointer + "/" + std::to_string(i),
                      "duplicate path " + Quote(parentPath + siblings[i]->Name()) + " (also at " + pointer + "/" +
                          std::to_string(it->second) + "): sibling names must differ");
            }
        }
    }

    void Resolve(Scope& scope) {
        // Calls first: an object argument is one more reference to resolve.
        for (auto& pending : calls_) {
            if (pending.scope == &scope) ResolveCall(pending);
        }
        std::erase_if(calls_, [&](const PendingCall& c) { return c.scope == &scope; });
        for (auto& ref : references_) {
            if (ref.scope != &scope) continue;
            std::string error;
            SceneObject* object = FindByPath(scope.roots, ref.path, &error);
            if (!object) {
                Fault(scope.file, ref.pointer, "dangling reference " + Quote(ref.path) + ": " + error);
                continue;
            }
            if (ref.type->kind == FieldKind::Object) {
                *static_cast<SceneObject**>(ref.field) = object;
                continue;
            }
            const ClassInfo* wanted = ref.type->ComponentClass();
            Component* component = wanted ? object->FindComponent(*wanted) : nullptr;
            if (!component || !ref.type->setRef(ref.field, component)) {
                Fault(scope.file, ref.pointer,
                      "object " + Quote(ref.path) + " has no " + (wanted ? wanted->name : std::string("such component")));
            }
        }
        std::erase_if(references_, [&](const PendingReference& r) { return r.scope == &scope; });
        for (const PendingCheck& check : checks_) {
            if (check.scope != &scope) continue;
            for (const ClassInfo* c = &check.component->Class(); c; c = c->Base()) {
                for (const auto& run : c->checks) {
                    std::vector<std::string> problems;
                    run(static_cast<void*>(check.component), problems);
                    for (const auto& problem : problems) Fault(scope.file, check.pointer, problem);
                }
            }
        }
        std::erase_if(checks_, [&](const PendingCheck& c) { return c.scope == &scope; });
    }

    void ResolveCall(PendingCall& pending) {
        const std::string& file = pending.scope->file;
        std::string error;
        SceneObject* target = FindByPath(pending.scope->roots, pending.targetPath, &error);
        if (!target) return Fault(file, pending.pointer + "/target", "dangling reference " + Quote(pending.targetPath) + ": " + error);
        size_t dot = pending.callName.rfind('.');
        if (dot == std::string::npos) return Fault(file, pending.pointer + "/call", "expected \"Class.Operation\", found " + Quote(pending.callName));
        std::string className = pending.callName.substr(0, dot);
        std::string operationName = pending.callName.substr(dot + 1);
        const ClassInfo* info = ClassRegistry::Get().Find(className);
        if (!info) return Fault(file, pending.pointer + "/call", "unknown class " + Quote(className));
        const OperationInfo* operation = info->FindOperation(operationName);
        if (!operation) {
            std::vector<std::string> known;
            for (const ClassInfo* c = info; c; c = c->Base()) {
                for (const auto& o : c->operations) known.push_back(o.name);
            }
            return Fault(file, pending.pointer + "/call",
                         "class " + info->name + " has no operation " + Quote(operationName) + " (known: " + JoinNames(known) + ")");
        }
        if (!InstanceOn(*target, *info)) {
            return Fault(file, pending.pointer + "/target", "object " + Quote(pending.targetPath) + " has no " + info->name);
        }
        EventCall& call = *pending.call;
        call.target = target;
        call.targetClass = info;
        call.operation = operation;
        ValueReader reader(*this, *pending.scope);
        ReadSceneArgument(info->name, *operation, pending.argument, call.argument, pending.pointer + "/arg", reader);
    }

    std::filesystem::path projectDir_;
    const AssetCatalog& assets_;
    std::map<std::string, std::unique_ptr<Json>> cache_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<PendingReference> references_;
    std::vector<PendingCall> calls_;
    std::vector<PendingCheck> checks_;
    std::vector<std::string> instantiating_;
    size_t instances_ = 0;
    // Set while a grid's first cell is read: what the file sets on each of its components.
    FieldWrites* recording_ = nullptr;
    SceneLimits limits_;
};

}  // namespace

SceneLoadResult ReadSceneFile(const std::filesystem::path& file, const std::filesystem::path& projectDir,
                              const AssetCatalog& assets, const std::function<void(float)>& progress,
                              const SceneLimits& limits) {
    SceneBuilder builder(projectDir, assets, limits);
    auto roots = builder.BuildFile(file, progress);
    SceneLoadResult result;
    result.faults = builder.faults.Lines();
    if (result.faults.empty()) {
        result.scene = std::make_unique<Scene>();
        result.scene->name = file.stem().string();
        result.scene->roots = std::move(roots);
    }
    if (progress) progress(0.9f);
    return result;
}

}  // namespace furrow
