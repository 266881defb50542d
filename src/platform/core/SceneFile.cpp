/*
 * Turns a scene's JSON into a tree of objects, expanding prefabs, a shared base, grids and
 * overrides on the way. One SceneBuilder does one read: BuildFile gathers the root entries,
 * BuildObject recurses through children and prefabs, and references are resolved per scope once
 * the objects of that scope exist. A problem seldom ends the read; it is added to one list and a
 * placeholder object takes the place of what could not be built, so a single run can report many.
 * ReadSceneFile hands out a scene only when that list is empty.
 */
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
#include "platform/core/SceneFileLinks.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

using Json = nlohmann::json;

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A root entry of the scene and the file it is written in: the scene's own,
// or its base's.
struct RootEntry {
    // Points into a document held by the builder's cache, so it is valid only as long as the
    // builder.
    const Json* entry;
    SceneScope* scope;
    // The position in the entry's own file, not in the merged list: a scene's first object stays
    // /objects/0 even when a base puts others before it.
    std::string pointer;
};

// Where an object is written, for faults that name another one.
struct Place {
    const SceneScope* scope;
    std::string pointer;
};

// The keys of a scene file, and of a prefab or a base.
const std::vector<std::string> kSceneKeys = {"objects", "base"};
// Without "base" here, a base cannot be built on another base, nor a prefab on one: the key is
// reported as unknown.
const std::vector<std::string> kPartKeys = {"objects"};

// Looks only for the key, so {"slot": false} or a slot with extra keys still counts as a slot;
// RootEntries then reports its wrong form instead of building it as an object.
bool IsSlot(const Json& entry) { return entry.is_object() && entry.contains("slot"); }

// State for reading one scene: the parsed files, the scopes, the stack of prefabs being built and
// the instance count all last for the whole read. The count is never reset, so a builder serves a
// single scene.
class SceneBuilder {
public:
    // The callback given to links_ captures this, so the builder must stay at one address while
    // links_ is in use.
    SceneBuilder(std::filesystem::path projectDir, const AssetCatalog& assets, const SceneLimits& limits)
        : projectDir_(std::move(projectDir)),
          links_(assets, [this](const SceneScope& scope, const std::string& pointer, const std::string& message) {
              Fault(scope, pointer, message);
          }),
          limits_(limits) {}

    // A single entry here is enough for ReadSceneFile to withhold the scene.
    FaultList faults;

    // Returns the roots in scene order, or none when the file cannot be read or lacks its
    // "objects" array. The faults tell a failed read from an empty scene, so check them before
    // using the result.
    std::vector<std::unique_ptr<SceneObject>> BuildFile(const std::filesystem::path& file,
                                                        const std::function<void(float)>& progress) {
        std::vector<std::unique_ptr<SceneObject>> roots;
        const Json* document = Load(file);
        if (!document) return roots;
        SceneScope& scope = NewScope(file);
        if (!CheckDocument(*document, scope, kSceneKeys)) return roots;
        std::vector<RootEntry> entries = RootEntries(*document, scope);
        for (size_t i = 0; i < entries.size(); ++i) {
            roots.push_back(BuildObject(*entries[i].entry, entries[i].pointer, *entries[i].scope));
            // One root is added per entry, base objects included, so index i means the same in
            // scope.roots and in entries; the duplicate check below relies on that.
            scope.roots.push_back(roots.back().get());
            // Dividing by one more than the number of entries keeps the value below 0.9 until the
            // end: two roots report 0.3 and 0.6, and ReadSceneFile then reports 0.9.
            if (progress) progress(0.9f * static_cast<float>(i + 1) / static_cast<float>(entries.size() + 1));
        }
        CheckDuplicates(scope.roots, "", [&](size_t i) { return Place{entries[i].scope, entries[i].pointer}; });
        // Resolving waits until all the roots are built, so a reference may name an object written
        // later in the file.
        links_.Resolve(scope);
        return roots;
    }

private:
    // The scope is held through a pointer, so the returned reference stays good when later prefabs
    // make scopes_ grow.
    SceneScope& NewScope(const std::filesystem::path& file) {
        scopes_.push_back(std::make_unique<SceneScope>());
        scopes_.back()->file = DisplayName(file);
        return *scopes_.back();
    }

    // The scene's roots in order: its own; or, built on a base, the base's
    // with the scene's own where the base holds its slot.
    std::vector<RootEntry> RootEntries(const Json& document, SceneScope& scene) {
        // With a base of [Camera, slot, Light] and a scene of [A, B], the result is Camera, A, B,
        // Light. Light keeps the base's scope and pointer /objects/2, while A has the scene's
        // scope and /objects/0.
        std::vector<RootEntry> entries;
        const Json& own = document["objects"];
        if (!document.contains("base")) {
            AddRoots(own, scene, entries);
            return entries;
        }
        SceneScope* base = nullptr;
        const Json* baseDocument = ReadBase(document["base"], scene, base);
        // Without a usable base, not even the scene's own objects are returned; ReadBase or
        // CheckDocument has already reported why.
        if (!baseDocument) return entries;
        const Json& shared = (*baseDocument)["objects"];
        std::optional<size_t> slot;
        for (size_t i = 0; i < shared.size(); ++i) {
            std::string pointer = "/objects/" + std::to_string(i);
            if (!IsSlot(shared[i])) {
                entries.push_back({&shared[i], base, pointer});
            } else if (slot) {
                Fault(*base, pointer, "a second slot (the first is /objects/" + std::to_string(*slot) +
                                          "): a base places the objects of a scene once");
            } else {
                if (shared[i].size() != 1 || shared[i]["slot"] != true) {
                    // Only a fault: the malformed slot is still used, so the scene's objects are
                    // placed and checked in the same run.
                    Fault(*base, pointer, "expected {\"slot\": true} alone, found " + ShortJson(shared[i]));
                }
                slot = i;
                AddRoots(own, scene, entries);
            }
        }
        if (!slot) {
            Fault(*base, "/objects", "no {\"slot\": true} to place the objects of the scene built on this base");
            // The scene's objects go last here just so that their own faults are found too; the
            // fault above already rules out a loaded scene.
            AddRoots(own, scene, entries);
        }
        return entries;
    }

    // Appends a scene's own objects. The scene's list may not hold a slot itself, so one is
    // reported and left out.
    void AddRoots(const Json& objects, SceneScope& scope, std::vector<RootEntry>& entries) {
        for (size_t i = 0; i < objects.size(); ++i) {
            std::string pointer = "/objects/" + std::to_string(i);
            if (IsSlot(objects[i])) {
                Fault(scope, pointer, "a slot belongs in a base, to place the objects of the scenes built on it");
            } else {
                entries.push_back({&objects[i], &scope, pointer});
            }
        }
    }

    // The base file a scene names, and `base`, the scope its objects are read in.
    const Json* ReadBase(const Json& name, SceneScope& scene, SceneScope*& base) {
        if (!name.is_string()) {
            Fault(scene, "/base", "expected the file name of a base, found " + ShortJson(name));
            return nullptr;
        }
        // An empty string means the path is acceptable. This has to come before the name is joined
        // to the folder and the file is read.
        if (std::string why = DataPathFault(projectDir_ / "scenes", name.get<std::string>()); !why.empty()) {
            Fault(scene, "/base", "base " + why + " (a base is a file under scenes/)");
            return nullptr;
        }
        std::filesystem::path file = projectDir_ / "scenes" / name.get<std::string>();
        const Json* document = Load(file);
        if (!document) {
            Fault(scene, "/base", "base " + ShortJson(name) + " could not be read");
            return nullptr;
        }
        base = &NewScope(file);
        // Set before CheckDocument, so that faults about the base's own keys also name the scene
        // that uses it.
        base->sceneOfBase = &scene;
        return CheckDocument(*document, *base, kPartKeys) ? document : nullptr;
    }

    // Gives the path relative to the project, and the path as it was passed when none can be
    // worked out or it would start with "..".
    std::string DisplayName(const std::filesystem::path& file) const {
        std::error_code ec;
        auto relative = std::filesystem::relative(file, projectDir_, ec);
        if (!ec && !relative.empty() && !relative.string().starts_with("..")) return relative.string();
        return file.string();
    }

    // Every fault with a place in a file goes through here and reads "file: pointer: message". An
    // empty pointer, meaning the whole document, is shown as "/".
    void Fault(const SceneScope& scope, const std::string& pointer, const std::string& message) {
        std::string fault = scope.file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message;
        if (scope.sceneOfBase) fault += " (read as the base of " + scope.sceneOfBase->file + ")";
        faults.Add(std::move(fault));
    }

    // Parses each file once, however many instances use it. The result is null if the file could
    // not be read; otherwise it points to a document that stays put for the builder's life, since
    // the map owns it through a pointer.
    const Json* Load(const std::filesystem::path& file) {
        std::string key = file.lexically_normal().string();
        if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
        JsonFileRead read = ReadJsonFile(file, DisplayName(file));
        if (!read.document) {
            faults.Add(read.fault);
            // The failure is cached as well, so the reader's own message appears once; later
            // callers get null and add only the place that asked for the file.
            cache_[key] = nullptr;
            return nullptr;
        }
        return (cache_[key] = std::make_unique<Json>(std::move(*read.document))).get();
    }

    // False means there is no "objects" array to work with. Callers must stop then, because they
    // index document["objects"] without looking again. Unknown keys are reported but still give
    // true, so the rest of the file is read.
    bool CheckDocument(const Json& document, const SceneScope& scope, const std::vector<std::string>& keys) {
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
            Fault(scope, "", "expected an object with an \"objects\" array");
            return false;
        }
        for (const auto& [key, value] : document.items()) {
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
            Fault(scope, "/" + key, keys.size() == 1 ? "unknown key (expected only " + Quote(keys[0]) + ")"
                                                     : "unknown key (expected one of: " + JoinNames(keys) + ")");
        }
        return true;
    }

    // Never returns null: a bad entry or prefab gives an object named "?", which lets callers add,
    // rename and move the result without a test.
    std::unique_ptr<SceneObject> BuildObject(const Json& entry, const std::string& pointer, SceneScope& scope) {
        if (!entry.is_object()) {
            Fault(scope, pointer, "expected an object, found " + ShortJson(entry));
            return std::make_unique<SceneObject>("?");
        }
        static const std::vector<std::string> keys = {"name", "tag", "active", "position", "rotation", "scale",
                                                      "components", "children", "prefab", "grid", "overrides"};
        // Holds views into the strings of keys, so keys must be declared first and must not
        // change.
        static const std::unordered_set<std::string_view> known(keys.begin(), keys.end());
        for (const auto& [key, value] : entry.items()) {
            if (!known.contains(key)) {
                Fault(scope, pointer + "/" + key, "unknown key (expected one of: " + JoinNames(keys) + ")");
            }
        }
        std::unique_ptr<SceneObject> object;
        bool isInstance = entry.contains("prefab");
        if (isInstance) {
            object = Instantiate(entry["prefab"], pointer + "/prefab", scope);
        } else {
            object = std::make_unique<SceneObject>("Object");
            if (!entry.contains("name")) Fault(scope, pointer, "missing \"name\"");
        }
        if (entry.contains("overrides") && !isInstance) {
            Fault(scope, pointer + "/overrides", "\"overrides\" only applies to a prefab instance");
        }
        // The order matters. The entry's own values go over the finished prefab, the grid then
        // adds its cells, and overrides come last, so that their paths can also reach the children
        // and cells added here.
        ApplyProperties(*object, entry, pointer, scope, isInstance);
        if (entry.contains("grid")) BuildGrid(*object, entry["grid"], pointer + "/grid", scope);
        if (isInstance && entry.contains("overrides")) ApplyOverrides(*object, entry["overrides"], pointer + "/overrides", scope);
        return object;
    }

    // Name, tag, flag, pose, components and children of an entry, applied to
    // a new object or over a prefab instance.
    void ApplyProperties(SceneObject& object, const Json& entry, const std::string& pointer, SceneScope& scope, bool patch) {
        if (auto name = ReadString(entry, "name", pointer, scope)) {
            if (name->find_first_of("/#$%") != std::string::npos) {
                Fault(scope, pointer + "/name", "the name " + ShortJson(entry["name"]) +
                                                         " holds one of / # $ %, which object paths give a meaning to");
            }
            // The name is set even after the fault above, so later messages show what the file
            // says.
            object.SetName(*name);
        }
        if (auto tag = ReadString(entry, "tag", pointer, scope)) object.SetTag(*tag);
        bool active = true;
        if (entry.contains("active") && Read(FieldTypeOf<bool>(), entry["active"], &active, pointer + "/active", scope)) {
            object.SetActive(active);
        }
        Transform& transform = object.GetTransform();
        // One variable serves all three reads, as its value is used only when ReadVector returns
        // true. A key that is missing or cannot be read leaves that part of the pose alone, which
        // for an instance keeps the prefab's value.
        Vector3 v;
        if (ReadVector(entry, "position", pointer, scope, v)) transform.SetLocalPosition(v);
        if (ReadVector(entry, "rotation", pointer, scope, v)) transform.SetLocalRotation(Quaternion::Euler(v));
        if (ReadVector(entry, "scale", pointer, scope, v)) transform.SetLocalScale(v);
        if (entry.contains("components")) ApplyComponents(object, entry["components"], pointer + "/components", scope, patch);
        if (entry.contains("children")) {
            const Json& children = entry["children"];
            if (!children.is_array()) {
                Fault(scope, pointer + "/children", "expected an array of objects");
            } else {
                for (size_t i = 0; i < children.size(); ++i) {
                    // Children are appended and never merged with a prefab's child of the same
                    // name; to change an existing child, a file uses overrides.
                    object.AddChild(BuildObject(children[i], pointer + "/children/" + std::to_string(i), scope));
                }
            }
        }
        // Takes in all the children the object has now, so a child added to an instance is also
        // compared with those from the prefab.
        std::vector<SceneObject*> children;
        for (size_t i = 0; i < object.ChildCount(); ++i) children.push_back(&object.Child(i));
        CheckDuplicates(children, object.Name() + "/",
                        [&](size_t i) { return Place{&scope, pointer + "/children/" + std::to_string(i)}; });
    }

    // Gives nothing both for a missing key and for a value that could not be read, so callers
    // leave the old text in place in either case.
    std::optional<std::string> ReadString(const Json& entry, const char* key, const std::string& pointer, SceneScope& scope) {
        std::string text;
        if (!entry.contains(key) || !Read(FieldTypeOf<std::string>(), entry[key], &text, pointer + "/" + key, scope)) {
            return std::nullopt;
        }
        return text;
    }

    bool ReadVector(const Json& entry, const char* key, const std::string& pointer, SceneScope& scope, Vector3& out) {
        return entry.contains(key) && Read(FieldTypeOf<Vector3>(), entry[key], &out, pointer + "/" + key, scope);
    }

    // Single entry to the value decoder. The reader is made for the scope of the file the value is
    // written in, so an override belongs to the file that holds it and not to the prefab it
    // changes.
    bool Read(const FieldType& type, const Json& value, void* out, const std::string& pointer, SceneScope& scope) {
        SceneFileLinks::Reader reader(links_, scope);
        return ReadSceneValue(type, value, out, pointer, reader);
    }

    // Adds components or, with patch set, writes over those the object already has. A bad entry or
    // field is reported and skipped, and the rest of the list is still read.
    void ApplyComponents(SceneObject& object, const Json& list, const std::string& pointer, SceneScope& scope, bool patch) {
        if (!list.is_array()) {
            Fault(scope, pointer, "expected an array of components");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = pointer + "/" + std::to_string(i);
            const Json& entry = list[i];
            if (!entry.is_object() || !entry.contains("class") || !entry["class"].is_string()) {
                Fault(scope, at, "expected a component: {\"class\": NAME, FIELD: VALUE, ...}");
                continue;
            }
            std::string className = entry["class"].get<std::string>();
            const ClassInfo* info = ClassRegistry::Get().Find(className);
            if (!info || !info->isComponent || !info->create) {
                std::vector<std::string> known;
                for (const ClassInfo* c : ClassRegistry::Get().All()) {
                    // The list of known names leaves out engine-only classes, as the next check
                    // would refuse them.
                    if (c->isComponent && c->create && !c->engineOnly) known.push_back(c->name);
                }
                Fault(scope, at + "/class", "unknown component class " + Quote(className) + " (known: " + JoinNames(known) + ")");
                continue;
            }
            if (info->engineOnly) {
                Fault(scope, at + "/class", "class " + Quote(className) +
                                                     " belongs to the engine and cannot be put on an object in a scene file");
                continue;
            }
            Component* component = nullptr;
            if (patch) {
                for (const auto& c : object.Components()) {
                    // The class must be exactly the same; a derived one does not match. With
                    // several of that class on the object, the last one is patched. Without any,
                    // the component is added below, so an instance can also gain new ones.
                    if (&c->Class() == info) component = c.get();
                }
            }
            if (!component) {
                component = &object.AddComponent(*info);
                links_.Check(scope, at, *component);
            }
            for (const auto& [key, value] : entry.items()) {
                if (key == "class") continue;
                // Handled before the field lookup, because this is a switch of the component
                // itself and not one of the fields its class declares.
                if (key == "enabled") {
                    bool enabled = true;
                    if (Read(FieldTypeOf<bool>(), value, &enabled, at + "/enabled", scope)) component->SetEnabled(enabled);
                    continue;
                }
                const FieldInfo* field = info->FindField(key);
                if (!field) {
                    std::vector<std::string> known;
                    // Fields are listed class by class up the base chain, so the message also
                    // offers the inherited ones.
                    for (const ClassInfo* c = info; c; c = c->Base()) {
                        for (const auto& f : c->fields) known.push_back(f.name);
                    }
                    Fault(scope, at + "/" + key, "unknown field " + Quote(key) + " of class " + info->name +
                                                          " (known: " + JoinNames(known) + ")");
                    continue;
                }
                SetField(*component, *field, value, at + "/" + key, scope);
            }
        }
    }

    // Writes one value in one of two ways. A field with an address is decoded straight into the
    // component; a property is decoded into a temporary and passed to its setter. While a grid's
    // first cell is being read, either kind is also noted in recording_.
    void SetField(Component& component, const FieldInfo& field, const Json& value, const std::string& pointer, SceneScope& scope) {
        void* instance = static_cast<void*>(&component);
        if (field.address) {
            Read(*field.type, value, field.address(instance), pointer, scope);
            // No value is kept, only which field was set: it can be found in the component itself.
            if (recording_) (*recording_)[&component].push_back({&field, nullptr});
            return;
        }
        // A property is written by copy, so it cannot wait for references or event bindings.
        switch (field.type->kind) {
            case FieldKind::Object:
            case FieldKind::ComponentRef:
            case FieldKind::EventList:
            case FieldKind::Array: return Fault(scope, pointer, "this field is set by the game, not by scene files");
            default: break;
        }
        std::shared_ptr<void> parsed = field.type->make();
        if (!Read(*field.type, value, parsed.get(), pointer, scope)) return;
        field.set(instance, parsed.get());
        // Recorded after the setter ran, and with the parsed value, because a property has no
        // address from which it could be read back.
        if (recording_) (*recording_)[&component].push_back({&field, std::move(parsed)});
    }

    // Builds one instance of a prefab in a new scope, even when the same file is used again: the
    // parsed document is shared, the objects are not. Faults about the name belong to the outer
    // file, those about the content to the prefab.
    std::unique_ptr<SceneObject> Instantiate(const Json& prefabName, const std::string& pointer, SceneScope& outer) {
        if (!prefabName.is_string()) {
            Fault(outer, pointer, "expected a prefab file name, found " + ShortJson(prefabName));
            return std::make_unique<SceneObject>("?");
        }
        if (std::string why = DataPathFault(projectDir_ / "scenes", prefabName.get<std::string>()); !why.empty()) {
            Fault(outer, pointer, "prefab " + why + " (a prefab is a file under scenes/)");
            return std::make_unique<SceneObject>("?");
        }
        if (++instances_ > limits_.prefabInstances) {
            // Reported only on the first instance over the limit. With a limit of 3, the fourth
            // adds the fault and the fifth quietly becomes a placeholder, which also ends any
            // further nesting.
            if (instances_ == limits_.prefabInstances + 1) {
                Fault(outer, pointer, "more than " + std::to_string(limits_.prefabInstances) +
                                               " prefab instances in one scene (prefabs fan out too far)");
            }
            return std::make_unique<SceneObject>("?");
        }
        std::filesystem::path file = projectDir_ / "scenes" / prefabName.get<std::string>();
        std::string key = file.lexically_normal().string();
        // The stack holds the prefabs now being built, so A inside B inside A is caught, while two
        // A side by side are fine because the first is popped before the second starts. Normalised
        // paths make "x/../a.json" and "a.json" compare equal.
        if (std::find(instantiating_.begin(), instantiating_.end(), key) != instantiating_.end()) {
            Fault(outer, pointer, "prefab " + ShortJson(prefabName) + " contains itself");
            return std::make_unique<SceneObject>("?");
        }
        const Json* document = Load(file);
        if (!document) {
            Fault(outer, pointer, "prefab " + ShortJson(prefabName) + " could not be read");
            return std::make_unique<SceneObject>("?");
        }
        SceneScope& scope = NewScope(file);
        // CheckDocument must run first, since the size can be asked for only once "objects" is
        // known to be an array.
        if (!CheckDocument(*document, scope, kPartKeys) || (*document)["objects"].size() != 1) {
            Fault(scope, "/objects", "a prefab holds exactly one root object");
            return std::make_unique<SceneObject>("?");
        }
        instantiating_.push_back(key);
        auto root = BuildObject((*document)["objects"][0], "/objects/0", scope);
        instantiating_.pop_back();
        scope.roots.push_back(root.get());
        // Resolved before the caller applies its own name, children or overrides, so references
        // inside the prefab see the objects as the prefab file names them.
        links_.Resolve(scope);
        return root;
    }

    void ApplyOverrides(SceneObject& instance, const Json& overrides, const std::string& pointer, SceneScope& scope) {
        if (!overrides.is_object()) return Fault(scope, pointer, "expected {\"Child/Path\": {...}, ...}");
        for (const auto& [path, patch] : overrides.items()) {
            std::string at = pointer + "/" + path;
            std::string error;
            // Paths are relative to the instance and use its current name: "Arm/Hand" on an
            // instance renamed Robot is looked up as "Robot/Arm/Hand". Keys come in sorted order
            // and each is applied before the next lookup, so after an override renames an object,
            // later paths need its new name.
            SceneObject* target = FindByPath({&instance}, instance.Name() + "/" + path, &error);
            if (!target) {
                Fault(scope, at, "no object at " + Quote(path) + " in the prefab: " + error);
                continue;
            }
            if (!patch.is_object()) {
                Fault(scope, at, "expected an object of overrides");
                continue;
            }
            ApplyProperties(*target, patch, at, scope, true);
        }
    }

    // Fills an object with rows x columns copies of a prefab, laid out row by row. Later cells are
    // stamped from the first where possible, which avoids reading the same JSON again for each.
    void BuildGrid(SceneObject& object, const Json& grid, const std::string& pointer, SceneScope& scope) {
        if (!grid.is_object()) return Fault(scope, pointer, "expected {\"prefab\": ..., \"rows\": R, \"columns\": C, \"spacing\": [dx, dz]}");
        // Returns 0 only after reporting a fault, so callers can stop on 0 without a message of
        // their own. The value is checked as 64-bit before it is narrowed to int.
        auto count = [&](const char* key) -> int {
            if (!grid.contains(key) || !grid[key].is_number_integer() || grid[key].get<int64_t>() < 1 ||
                grid[key].get<int64_t>() > 100000) {
                Fault(scope, pointer + "/" + key, "expected a whole number from 1 to 100000");
                return 0;
            }
            return grid[key].get<int>();
        };
        int rows = count("rows");
        int columns = count("columns");
        // Multiplied only once each is known to be small, so the product cannot overflow.
        if (const int64_t cells = int64_t{rows} * columns; cells > static_cast<int64_t>(limits_.gridCells)) {
            return Fault(scope, pointer, "rows x columns is " + std::to_string(cells) + ", more than the " +
                                             std::to_string(limits_.gridCells) + " cells a grid may have");
        }
        Vector2 spacing{1, 1};
        if (grid.contains("spacing")) {
            Read(FieldTypeOf<Vector2>(), grid["spacing"], &spacing, pointer + "/spacing", scope);
        }
        for (const auto& [key, v] : grid.items()) {
            if (key != "prefab" && key != "rows" && key != "columns" && key != "spacing") {
                Fault(scope, pointer + "/" + key, "unknown key (expected prefab, rows, columns, spacing)");
            }
        }
        if (!grid.contains("prefab")) return Fault(scope, pointer, "missing \"prefab\"");
        if (rows == 0 || columns == 0) return;
        // Taken after the grid's own keys are checked, so a misspelt key there does not count as a
        // broken prefab.
        size_t faultsBefore = faults.Count();
        // The first cell is read from the prefab; while it reads without a
        // fault, the others are copies of it, each counting as many prefab
        // instances as it did.
        size_t instancesBefore = instances_;
        FieldWrites writes;
        // A grid may sit inside a prefab that is itself the first cell of an outer grid. The outer
        // record is put aside here and restored after the read, so the two never mix.
        FieldWrites* outer = std::exchange(recording_, &writes);
        std::unique_ptr<SceneObject> first = Instantiate(grid["prefab"], pointer + "/prefab", scope);
        recording_ = outer;
        // Counts nested prefabs too: a cell whose prefab holds three others costs 4.
        size_t instancesPerCell = instances_ - instancesBefore;
        std::optional<ObjectStamp> stamp;
        if (faults.Count() == faultsBefore) stamp.emplace(std::move(first), std::move(writes));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                std::unique_ptr<SceneObject> cell;
                if (!stamp) {
                    // Reached once at most: no stamp means that reading the cell added a fault,
                    // and the loop returns at its end before first could be moved again.
                    cell = std::move(first);
                } else if (r == 0 && c == 0) {
                    // The original now belongs to the stamp, so even the first cell is a copy; its
                    // instances were counted when it was read. Passing recording_ hands the copy
                    // the outer grid's record, if there is one.
                    cell = stamp->Copy(recording_);
                } else if (instances_ + instancesPerCell > limits_.prefabInstances) {
                    // Read from the file, this cell reports where the limit is crossed.
                    cell = Instantiate(grid["prefab"], pointer + "/prefab", scope);
                } else {
                    instances_ += instancesPerCell;
                    cell = stamp->Copy(recording_);
                }
                // Row and column make sibling names differ: a prefab root called Tile becomes
                // Tile_0_0, Tile_0_1 and so on.
                cell->SetName(cell->Name() + "_" + std::to_string(r) + "_" + std::to_string(c));
                Vector3 at = cell->GetTransform().LocalPosition();
                // Spacing is [dx, dz], so its y goes to z. With [2, 3], the cell in row 1, column
                // 2 moves by (4, 0, 3) from the prefab's own position.
                cell->GetTransform().SetLocalPosition(at + Vector3{static_cast<float>(c) * spacing.x, 0, static_cast<float>(r) * spacing.y});
                object.AddChild(std::move(cell));
                if (faults.Count() > faultsBefore) return;  // one broken prefab, not 100,000 reports
            }
        }
    }

    // `place(i)` says where sibling i is written; asked only for faults.
    template <class PlaceOf>
    void CheckDuplicates(const std::vector<SceneObject*>& siblings, const std::string& parentPath, PlaceOf place) {
        // Keeps the first index for each name, so with A, B, A, A both later ones are reported
        // against the first A. The other file is named only when the two come from different
        // files, as a scene and its base do.
        std::map<std::string_view, size_t> seen;
        for (size_t i = 0; i < siblings.size(); ++i) {
            auto [it, fresh] = seen.emplace(siblings[i]->Name(), i);
            if (fresh) continue;
            Place here = place(i), first = place(it->second);
            std::string also = first.pointer + (first.scope == here.scope ? "" : " of " + first.scope->file);
            Fault(*here.scope, here.pointer, "duplicate path " + Quote(parentPath + siblings[i]->Name()) + " (also at " +
                                                 also + "): sibling names must differ");
        }
    }

    std::filesystem::path projectDir_;
    // Owns the parsed documents that entries point into; nothing may be removed while a build is
    // running.
    std::map<std::string, std::unique_ptr<Json>> cache_;
    std::vector<std::unique_ptr<SceneScope>> scopes_;
    SceneFileLinks links_;
    // Normalised paths of the prefabs being built, outermost first.
    std::vector<std::string> instantiating_;
    // Instances asked for so far in the whole scene, stamped copies included.
    size_t instances_ = 0;
    // Set while a grid's first cell is read: what the file sets on each of its components.
    FieldWrites* recording_ = nullptr;
    SceneLimits limits_;
};

}  // namespace

// All or nothing: with any fault the result has no scene, and the roots built so far are freed on
// return. The scene takes its name from the file name without its extension.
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
    // Sent on failure too, so a progress display does not stop at the last root that was read.
    if (progress) progress(0.9f);
    return result;
}

}  // namespace furrow
