/*
 * Turns a textual path into a pointer to an object in a scene tree. The path is split at its
 * slashes; the first segment picks a starting object by root name, root index, class or tag, and
 * Descend follows the remaining segments through the children. ResolveObjectPath handles the class
 * and tag forms itself and hands other paths to FindByPath. A failing step returns null and, if
 * the caller passed an error string, writes the reason there; on success the string is left
 * untouched.
 */
#include "platform/core/ObjectPath.h"

#include <charconv>

#include "platform/core/Engine.h"
#include "platform/core/EventList.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

// Returns at least one part, so callers may take front() without a check: an empty path gives one
// empty part. Empty segments are kept, so "a//b" gives "a", "" and "b". The parts are views into
// the path and must not outlive its text.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The comparison includes the end so that a trailing slash still yields its empty last part;
    // "a/" gives "a" and "". After the last part, start is size + 1 and the loop stops.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

bool ParseIndex(std::string_view text, size_t& index) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // The whole text must be digits: "2x" stops early at the x and is refused, as are a sign and a
    // number too large for size_t.
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Follows the "/" segments from `start`.
SceneObject* Descend(SceneObject* start, const std::vector<std::string_view>& parts, size_t first, std::string* error) {
    SceneObject* at = start;
    for (size_t i = first; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        SceneObject* next = nullptr;
        size_t index;
        // A segment such as "#door" does not parse as an index and is looked up as a name instead.
        // A valid index beyond the last child fails without trying the name.
        if (part.starts_with('#') && ParseIndex(part.substr(1), index)) {
            if (index < at->ChildCount()) next = &at->Child(index);
        } else {
            next = at->FindChild(part);
        }
        if (!next) {
            if (error) *error = "\"" + at->Path() + "\" has no child \"" + std::string(part) + "\"";
            return nullptr;
        }
        at = next;
    }
    // With no segments left after the first, the loop does not run and the starting object itself
    // is the answer.
    return at;
}

}  // namespace

SceneObject* FindByPath(const std::vector<SceneObject*>& roots, std::string_view path, std::string* error) {
    auto parts = Split(path);
    std::string_view first = parts.front();
    SceneObject* root = nullptr;
    size_t index;
    if (first.starts_with('#') && ParseIndex(first.substr(1), index)) {
        if (index < roots.size()) root = roots[index];
    } else {
        // When several roots share a name, the first in the list wins; the others can be reached
        // by index.
        for (SceneObject* r : roots) {
            if (r->Name() == first) {
                root = r;
                break;
            }
        }
    }
    if (!root) {
        if (error) *error = "no root object \"" + std::string(first) + "\"";
        return nullptr;
    }
    return Descend(root, parts, 1, error);
}

namespace {

// "$Class", "$Class.field" or "$Class.field[K]" (the first segment only).
SceneObject* ResolveClassSegment(Engine& engine, std::string_view segment, std::string* error) {
    std::string_view className = segment;
    std::string_view fieldName;
    size_t element = 0;
    bool hasElement = false;
    if (size_t dot = segment.find('.'); dot != std::string_view::npos) {
        className = segment.substr(0, dot);
        fieldName = segment.substr(dot + 1);
        if (size_t bracket = fieldName.find('['); bracket != std::string_view::npos) {
            // The check for the closing bracket comes first, so the length below cannot wrap
            // around. For "items[12]" the size is 9 and the bracket is at 5, leaving 9 - 5 - 2 = 2
            // characters, "12".
            if (!fieldName.ends_with(']') ||
                !ParseIndex(fieldName.substr(bracket + 1, fieldName.size() - bracket - 2), element)) {
                if (error) *error = "bad element index in \"$" + std::string(segment) + "\"";
                return nullptr;
            }
            hasElement = true;
            fieldName = fieldName.substr(0, bracket);
        }
    }
    const ClassInfo* info = ClassRegistry::Get().Find(className);
    if (!info) {
        if (error) *error = "unknown class \"" + std::string(className) + "\"";
        return nullptr;
    }
    // Only this one holder is consulted: if its field turns out to be empty, the lookup fails even
    // if another object with the class has it set.
    SceneObject* holder = engine.FindFirstWithClass(*info);
    if (!holder) {
        if (error) *error = "no active " + info->name + " in the loaded scenes";
        return nullptr;
    }
    if (fieldName.empty()) return holder;
    const FieldInfo* field = info->FindField(fieldName);
    if (!field) {
        if (error) *error = info->name + " has no field \"" + std::string(fieldName) + "\"";
        return nullptr;
    }
    void* instance = InstanceOn(*holder, *info);
    const FieldType* type = field->type;
    // Properties have no address, only a getter and setter, so a path cannot go through them.
    void* value = field->address ? field->address(instance) : nullptr;
    if (!value) {
        if (error) *error = info->name + "." + field->name + " cannot name an object";
        return nullptr;
    }
    if (hasElement) {
        if (type->kind != FieldKind::Array) {
            if (error) *error = info->name + "." + field->name + " is not an array";
            return nullptr;
        }
        // K counts from zero, so asking for [3] in an array of three reports "has 3 elements, not
        // 4".
        if (element >= type->size(value)) {
            if (error) {
                *error = info->name + "." + field->name + " has " + std::to_string(type->size(value)) +
                         " elements, not " + std::to_string(element + 1);
            }
            return nullptr;
        }
        // From here value and type describe the element, so the kind check below serves single
        // fields and array elements alike. An array named without an index fails that check.
        value = type->at(value, element);
        type = type->element;
    }
    if (type->kind != FieldKind::Object && type->kind != FieldKind::ComponentRef) {
        if (error) *error = info->name + "." + field->name + " does not hold objects";
        return nullptr;
    }
    SceneObject* named = ReferencedObject(*type, value);
    if (!named && error) *error = info->name + "." + field->name + (hasElement ? "[" + std::to_string(element) + "]" : "") + " is empty";
    return named;
}

// "%Tag[K]": the K-th active object carrying the tag, in scene order.
SceneObject* ResolveTagSegment(Engine& engine, std::string_view segment, std::string* error) {
    size_t bracket = segment.find('[');
    size_t index = 0;
    std::string_view tag = segment;
    if (bracket != std::string_view::npos) {
        if (!segment.ends_with(']') || !ParseIndex(segment.substr(bracket + 1, segment.size() - bracket - 2), index)) {
            if (error) *error = "bad index in \"%" + std::string(segment) + "\"";
            return nullptr;
        }
        tag = segment.substr(0, bracket);
    }
    size_t seen = 0;
    SceneObject* found = nullptr;
    for (SceneObject* root : engine.LoadedRoots()) {
        root->ForEachInTree([&](SceneObject& o) {
            // The order of the tests matters: seen advances only for active objects with the tag,
            // and stops once one is found, as the walk over the tree still visits the rest. For
            // "%Tag[1]" the first match compares 0 with 1 and the second compares 1 with 1 and is
            // taken.
            if (!found && o.ActiveInScene() && o.Tag() == tag && seen++ == index) found = &o;
        });
        if (found) break;
    }
    if (!found && error) {
        *error = "only " + std::to_string(seen) + " active objects tagged \"" + std::string(tag) + "\"";
    }
    return found;
}

}  // namespace

SceneObject* ResolveObjectPath(Engine& engine, std::string_view path, std::string* error) {
    auto parts = Split(path);
    std::string_view first = parts.front();
    SceneObject* start = nullptr;
    if (first.starts_with('$')) {
        start = ResolveClassSegment(engine, first.substr(1), error);
    } else if (first.starts_with('%')) {
        start = ResolveTagSegment(engine, first.substr(1), error);
    } else {
        return FindByPath(engine.LoadedRoots(), path, error);
    }
    // A null start has already had its reason written, so nothing is added here.
    return start ? Descend(start, parts, 1, error) : nullptr;
}

}  // namespace furrow
