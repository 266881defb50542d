/*
 * Turns a reflected field of a live instance into text, and tests such a field against text from
 * outside. A switch on the field's kind picks the C++ type to read, so the instance must be of the
 * class the field belongs to. Numbers, vectors, colours and references are compared as values, the
 * numeric ones with a tolerance. The other kinds are compared by their printed text, so a change
 * to how one of them prints also changes what it matches.
 */
#include "app/FieldText.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

// Nine significant digits are enough to tell any two floats apart; the float nearest 0.1 prints as
// 0.100000001.
std::string Number(double value) {
    std::ostringstream out;
    out.precision(9);
    out << value;
    return out.str();
}

// The tolerance is absolute up to a magnitude of 1 and grows with the larger value beyond it: 1000
// and 1000.0005 match, 0 and 0.0005 do not.
bool Close(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)}); }

// Takes the shorter way round the circle, in degrees: 359.9995 and 0 are 0.0005 apart and match,
// as do -90 and 270.
bool CloseAngle(double a, double b) {
    double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d) <= 1e-3;
}

// The whole text must be one number: an empty text, "1.5x", a leading space or a leading plus sign
// all fail. Use the value only when this returns true.
bool ParseDouble(const std::string& text, double& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Reads a field of any kind into a value of its C++ type.
template <class T>
T Read(void* instance, const FieldInfo& field) {
    return field.Read<T>(instance);
}

// A component reference is answered with the object the component sits on, so both kinds of
// reference can be printed and compared by object path.
SceneObject* ReferencedObject(void* instance, const FieldInfo& field) {
    if (field.type->kind == FieldKind::Object) return Read<SceneObject*>(instance, field);
    if (!field.address) return nullptr;
    Component* component = field.type->getRef(field.address(instance));
    return component ? &component->Object() : nullptr;
}

}  // namespace

bool ParseVectorText(const std::string& text, float* out, size_t count) {
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t comma = text.find(',', start);
        bool last = i + 1 == count;
        // Each number but the last must be followed by a comma, and the last must not be. For
        // three numbers, "1,2" fails at the second and "1,2,3,4" at the third. Numbers read before
        // a failure stay in out.
        if (last != (comma == std::string::npos)) return false;
        double value;
        if (!ParseDouble(text.substr(start, last ? std::string::npos : comma - start), value)) return false;
        out[i] = static_cast<float>(value);
        start = comma + 1;
    }
    return true;
}

std::string FieldValueText(void* instance, const FieldInfo& field) {
    switch (field.type->kind) {
        case FieldKind::Bool: return Read<bool>(instance, field) ? "true" : "false";
        case FieldKind::Int: return std::to_string(Read<int32_t>(instance, field));
        case FieldKind::Float: return Number(Read<float>(instance, field));
        case FieldKind::String: return Read<std::string>(instance, field);
        case FieldKind::Vector2: {
            Vector2 v = Read<Vector2>(instance, field);
            return Number(v.x) + "," + Number(v.y);
        }
        case FieldKind::Vector3: {
            Vector3 v = Read<Vector3>(instance, field);
            return Number(v.x) + "," + Number(v.y) + "," + Number(v.z);
        }
        case FieldKind::Color: {
            Color c = Read<Color>(instance, field);
            return Number(c.r) + "," + Number(c.g) + "," + Number(c.b) + "," + Number(c.a);
        }
        case FieldKind::Object:
        case FieldKind::ComponentRef: {
            SceneObject* object = ReferencedObject(instance, field);
            return object ? object->Path() : "";
        }
        case FieldKind::AudioClip: {
            const AudioClip* clip = Read<const AudioClip*>(instance, field);
            return clip ? clip->name : "";
        }
        case FieldKind::Picture: {
            const Picture* picture = Read<const Picture*>(instance, field);
            return picture ? picture->name : "";
        }
        case FieldKind::EventList: return "(event list)";
        case FieldKind::Array:
            // Only the element count is shown, and it needs the array's address; a field without
            // one prints no count.
            return field.address ? "(array of " + std::to_string(field.type->size(field.address(instance))) + ")"
                                 : "(array)";
    }
    return "?";
}

std::optional<double> FieldNumber(void* instance, const FieldInfo& field) {
    switch (field.type->kind) {
        case FieldKind::Int: return Read<int32_t>(instance, field);
        case FieldKind::Float: return Read<float>(instance, field);
        default: return std::nullopt;
    }
}

bool FieldMatches(Engine& engine, void* instance, const FieldInfo& field, const std::string& expected, bool angles) {
    switch (field.type->kind) {
        case FieldKind::Int:
        case FieldKind::Float: {
            double wanted;
            return ParseDouble(expected, wanted) && Close(*FieldNumber(instance, field), wanted);
        }
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Color: {
            size_t count = field.type->kind == FieldKind::Vector2 ? 2 : field.type->kind == FieldKind::Vector3 ? 3 : 4;
            // The 1 is the alpha of a colour given as three numbers. For "1,0,0" the four-number
            // parse fails at the third number, before alpha is written; the three-number parse
            // then succeeds and leaves alpha at 1.
            float wanted[4] = {0, 0, 0, 1}, found[4] = {0, 0, 0, 0};
            if (!ParseVectorText(expected, wanted, count) &&
                !(count == 4 && ParseVectorText(expected, wanted, 3))) {
                return false;
            }
            if (count == 2) {
                Vector2 v = Read<Vector2>(instance, field);
                found[0] = v.x, found[1] = v.y;
            } else if (count == 3) {
                Vector3 v = Read<Vector3>(instance, field);
                found[0] = v.x, found[1] = v.y, found[2] = v.z;
            } else {
                Color c = Read<Color>(instance, field);
                found[0] = c.r, found[1] = c.g, found[2] = c.b, found[3] = c.a;
            }
            for (size_t i = 0; i < count; ++i) {
                if (!(angles ? CloseAngle(found[i], wanted[i]) : Close(found[i], wanted[i]))) return false;
            }
            return true;
        }
        case FieldKind::Object:
        case FieldKind::ComponentRef: {
            SceneObject* found = ReferencedObject(instance, field);
            if (expected.empty()) return found == nullptr;
            // Compares the objects themselves, not their path texts. Testing found first keeps a
            // null reference from matching a path that resolves to null.
            return found && found == ResolveObjectPath(engine, expected, nullptr);
        }
        default: return FieldValueText(instance, field) == expected;
    }
}

}  // namespace furrow
