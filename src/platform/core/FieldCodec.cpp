/*
 * Converts reflected field values between their typed form in memory, JSON in scenes and words in
 * scripts. Each field kind has a table of functions, picked by CodecOf, and the functions at the
 * end put those tables to use. Scene reading reports faults to the SceneValueReader under a JSON
 * pointer, while script reading returns an error message that is empty on success. Object
 * references and event calls are only handed to the reader along with the address to fill, so
 * storage is sized before they are read. Comparison with script text works on identity for
 * references, on tolerances for numbers and on exact text for the rest.
 */
#include "platform/core/FieldCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

using Json = nlohmann::json;

// How reading a JSON value went: read, not of the kind's shape (the caller
// says what was expected), or some other fault already reported.
enum class JsonRead { Done, WrongKind, Reported };

// One field kind's two spellings. `fromText` is null for kinds a script
// cannot write (it only compares them as text).
struct Codec {
    // `out` is cast without a check here and in the functions below, so a codec may only be used
    // with values of the kind it was picked for.
    JsonRead (*fromJson)(const FieldType& type, const Json& value, void* out, const std::string& pointer,
                         SceneValueReader& reader);
    // Serves comparison as well as display: ScriptTextMatches compares this text for kinds that
    // hold no numbers and are not references.
    std::string (*toText)(const FieldType& type, const void* value);
    // Returns the error message, or an empty string on success. On an error `out` keeps the value
    // it had.
    std::string (*fromText)(const FieldType& type, const std::string& word, void* out, const ObjectResolver& resolve);
    // The numbers a numeric value holds; empty for other kinds.
    std::vector<double> (*numbers)(const void* value);
};

// Words the script-side errors; the JSON side builds the same sentence from ShortJson in
// ReadSceneValue.
std::string Found(const std::string& expected, const std::string& word) {
    return "expected " + expected + ", found \"" + word + "\"";
}

// Nine significant digits are enough to tell any two floats apart, so 0.1f comes out as
// 0.100000001. Trailing zeros are dropped: 2.0f gives "2".
std::string Number(double value) {
    std::ostringstream out;
    out.precision(9);
    out << value;
    return out.str();
}

// "X,Y,Z" as plain numbers separated by commas.
bool ParseNumberList(const std::string& text, std::vector<double>& out) {
    // Splits at each comma and demands a number in every piece, so an empty text, "1,,2" and
    // "1,2," all fail. On failure `out` may hold the numbers read before the bad piece.
    out.clear();
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        double value;
        // Spaces are not skipped, so "1, 2" fails on its second piece.
        if (!ParseScriptNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), value)) {
            return false;
        }
        out.push_back(value);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// A JSON number as a float; a fault (not infinity) when it is beyond a float's range.
JsonRead FloatFromJson(const Json& value, float& out, const std::string& pointer, SceneValueReader& reader) {
    // Read as a double and checked before narrowing, because a value such as 1e39 has no float to
    // become. `out` is untouched when the fault is reported.
    double number = value.get<double>();
    if (std::abs(number) > std::numeric_limits<float>::max()) {
        reader.Fault(pointer, "number out of range for a float: " + ShortJson(value));
        return JsonRead::Reported;
    }
    out = static_cast<float>(number);
    return JsonRead::Done;
}

// The JSON array [x, y, ...] of `min` to `max` numbers into `out`.
JsonRead NumbersFromJson(const Json& value, float* out, size_t min, size_t max, const std::string& pointer,
                         SceneValueReader& reader) {
    // Shape is settled before anything is written: a wrong length, or one element that is not a
    // number, leaves `out` as it was.
    if (!value.is_array() || value.size() < min || value.size() > max) return JsonRead::WrongKind;
    for (const Json& element : value) {
        if (!element.is_number()) return JsonRead::WrongKind;
    }
    JsonRead read = JsonRead::Done;
    // Carries on past an element out of range so that each one is reported at its own pointer.
    // With [1, 1e39, 3] at /pos, the fault is at /pos/1, while 1 and 3 are stored.
    for (size_t i = 0; i < value.size(); ++i) {
        if (FloatFromJson(value[i], out[i], pointer + "/" + std::to_string(i), reader) != JsonRead::Done) {
            read = JsonRead::Reported;
        }
    }
    return read;
}

// "X,Y..." of `min` to `max` numbers into `out`.
std::string NumbersFromText(const std::string& word, float* out, size_t min, size_t max, const char* spelling) {
    // Checks all the numbers before storing the first, so unlike the JSON reading it never leaves
    // `out` half written.
    std::vector<double> numbers;
    if (!ParseNumberList(word, numbers) || numbers.size() < min || numbers.size() > max) return Found(spelling, word);
    for (double number : numbers) {
        if (std::abs(number) > std::numeric_limits<float>::max()) return "number out of range for a float: " + word;
    }
    // Writes only as many values as were given; the places after them keep theirs.
    for (size_t i = 0; i < numbers.size(); ++i) out[i] = static_cast<float>(numbers[i]);
    return "";
}

// Gives the spelling that ParseNumberList reads back, for example "1,0.5,0".
std::string NumbersToText(const float* values, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += (i ? "," : "") + Number(values[i]);
    return text;
}

// The empty list is what tells ScriptTextMatches to compare text instead of numbers.
std::vector<double> NoNumbers(const void*) { return {}; }

// Reads an untyped pointer as a T without a check; the caller must know the type from the field's
// kind.
template <class T>
const T& As(const void* value) {
    return *static_cast<const T*>(value);
}

// --- true / false

const Codec kBool{
    [](const FieldType&, const Json& value, void* out, const std::string&, SceneValueReader&) {
        // Only JSON true and false pass; 0, 1 and "true" in quotes are of the wrong kind.
        if (!value.is_boolean()) return JsonRead::WrongKind;
        *static_cast<bool*>(out) = value.get<bool>();
        return JsonRead::Done;
    },
    [](const FieldType&, const void* value) -> std::string { return As<bool>(value) ? "true" : "false"; },
    [](const FieldType&, const std::string& word, void* out, const ObjectResolver&) -> std::string {
        if (word != "true" && word != "false") return Found(std::string(KindName(FieldKind::Bool)), word);
        *static_cast<bool*>(out) = word == "true";
        return "";
    },
    NoNumbers};

// --- 32-bit integers: out-of-range values are faults, never wrapped.

const Codec kInt{
    [](const FieldType&, const Json& value, void* out, const std::string& pointer, SceneValueReader& reader) {
        // A number written with a decimal point, such as 1.0, is a JSON float and is refused even
        // though its value is whole.
        if (!value.is_number_integer()) return JsonRead::WrongKind;
        // The JSON library keeps signed and unsigned integers apart, and a large unsigned one
        // would turn negative if read as int64_t. So 2147483648 is a fault by the first test, and
        // -2147483648 just passes the second.
        if (value.is_number_unsigned() ? value.get<uint64_t>() > std::numeric_limits<int32_t>::max()
                                       : (value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                          value.get<int64_t>() > std::numeric_limits<int32_t>::max())) {
            reader.Fault(pointer, "integer out of range: " + ShortJson(value));
            return JsonRead::Reported;
        }
        *static_cast<int32_t*>(out) = value.get<int32_t>();
        return JsonRead::Done;
    },
    [](const FieldType&, const void* value) { return std::to_string(As<int32_t>(value)); },
    [](const FieldType&, const std::string& word, void* out, const ObjectResolver&) -> std::string {
        // Parsed in 64 bits so that 3000000000 gets the range message below. A number too long
        // even for that fails in from_chars and is reported as not being an integer.
        int64_t value = 0;
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The end must be reached as well, or "12x" would be taken as 12.
        if (error != std::errc() || end != word.data() + word.size()) {
            return Found(std::string(KindName(FieldKind::Int)), word);
        }
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            return "integer out of range: " + word;
        }
        *static_cast<int32_t*>(out) = static_cast<int32_t>(value);
        return "";
    },
    [](const void* value) { return std::vector<double>{static_cast<double>(As<int32_t>(value))}; }};

// --- floats

const Codec kFloat{
    [](const FieldType&, const Json& value, void* out, const std::string& pointer, SceneValueReader& reader) {
        // Integers are welcome here, so 3 is read as 3.0f.
        if (!value.is_number()) return JsonRead::WrongKind;
        return FloatFromJson(value, *static_cast<float*>(out), pointer, reader);
    },
    [](const FieldType&, const void* value) { return Number(As<float>(value)); },
    [](const FieldType&, const std::string& word, void* out, const ObjectResolver&) -> std::string {
        double value;
        if (!ParseScriptNumber(word, value)) return Found(std::string(KindName(FieldKind::Float)), word);
        // Compared as a double, before the cast: the parser accepts numbers that a float cannot
        // hold.
        if (std::abs(value) > std::numeric_limits<float>::max()) return "number out of range for a float: " + word;
        *static_cast<float*>(out) = static_cast<float>(value);
        return "";
    },
    [](const void* value) { return std::vector<double>{As<float>(value)}; }};

// --- strings, as they stand

const Codec kString{
    [](const FieldType&, const Json& value, void* out, const std::string&, SceneValueReader&) {
        // Numbers and booleans are not turned into text; they count as the wrong kind.
        if (!value.is_string()) return JsonRead::WrongKind;
        *static_cast<std::string*>(out) = value.get<std::string>();
        return JsonRead::Done;
    },
    [](const FieldType&, const void* value) { return As<std::string>(value); },
    [](const FieldType&, const std::string& word, void* out, const ObjectResolver&) -> std::string {
        *static_cast<std::string*>(out) = word;
        return "";
    },
    NoNumbers};

// --- vectors and colours: [x, y, z] in scenes, X,Y,Z in scripts; a colour
// without alpha keeps the alpha it had.

const Codec kVector2{
    [](const FieldType&, const Json& value, void* out, const std::string& pointer, SceneValueReader& reader) {
        // The address of `x` is used as the start of an array, so the members must stay adjacent
        // floats in the order they are spelled. The vector and colour codecs below rest on the
        // same layout.
        return NumbersFromJson(value, &static_cast<Vector2*>(out)->x, 2, 2, pointer, reader);
    },
    [](const FieldType&, const void* value) { return NumbersToText(&As<Vector2>(value).x, 2); },
    [](const FieldType&, const std::string& word, void* out, const ObjectResolver&) {
        return NumbersFromText(word, &static_cast<Vector2*>(out)->x, 2, 2, "X,Y");
    },
    [](const void* value) {
        const Vector2& v = As<Vector2>(value);
        return std::vector<double>{v.x, v.y};
    }};

// The minimum and maximum are both three, so a two-number position is refused rather than filled
// out with a zero.
const Codec kVector3{
    [](const FieldType&, const Json& value, void* out, const std::string& pointer, SceneValueReader& reader) {
        return NumbersFromJson(value, &static_cast<Vector3*>(out)->x, 3, 3, pointer, reader);
    },
    [](const FieldType&, const void* value) { return NumbersToText(&As<Vector3>(value).x, 3); },
    [](const FieldType&, const std::string& word, void* out, const ObjectResolver&) {
        return NumbersFromText(word, &static_cast<Vector3*>(out)->x, 3, 3, "X,Y,Z");
    },
    [](const void* value) {
        const Vector3& v = As<Vector3>(value);
        return std::vector<double>{v.x, v.y, v.z};
    }};

// Reading takes three or four numbers, but the text has all four: opaque red is shown as
// "1,0,0,1".
const Codec kColor{
    [](const FieldType&, const Json& value, void* out, const std::string& pointer, SceneValueReader& reader) {
        return NumbersFromJson(value, &static_cast<Color*>(out)->r, 3, 4, pointer, reader);
    },
    [](const FieldType&, const void* value) { return NumbersToText(&As<Color>(value).r, 4); },
    [](const FieldType&, const std::string& word, void* out, const ObjectResolver&) {
        return NumbersFromText(word, &static_cast<Color*>(out)->r, 3, 4, "R,G,B or R,G,B,A");
    },
    [](const void* value) {
        const Color& c = As<Color>(value);
        return std::vector<double>{c.r, c.g, c.b, c.a};
    }};

// --- object and component references: a path, resolved once the file is
// read whole; null for none. Scripts write an object argument as @PATH.

JsonRead ReferenceFromJson(const FieldType& type, const Json& value, void* out, const std::string& pointer,
                           SceneValueReader& reader) {
    // Null counts as read without a write to `out`, which stays as the caller prepared it.
    if (value.is_null()) return JsonRead::Done;
    if (!value.is_string()) return JsonRead::WrongKind;
    // Done means only that the path was handed over. The reader fills `out` later, so that address
    // must stay valid until then.
    reader.Refer(pointer, value.get<std::string>(), type, out);
    return JsonRead::Done;
}

// A component reference is shown as the path of the object that carries the component; an empty
// text means no reference.
std::string ReferenceToText(const FieldType& type, const void* value) {
    SceneObject* object = ReferencedObject(type, value);
    return object ? object->Path() : "";
}

const Codec kObject{
    ReferenceFromJson, ReferenceToText,
    [](const FieldType&, const std::string& word, void* out, const ObjectResolver& resolve) -> std::string {
        // The mark is required, so a bare path is an error. "@Barn/Door" resolves the path
        // "Barn/Door".
        if (!word.starts_with('@')) return Found("@PATH for an object", word);
        std::string error, path = word.substr(1);
        // The resolver's own explanation ends the message, and `out` is written only once an
        // object was found.
        SceneObject* object = resolve(path, &error);
        if (!object) return "no object at \"" + path + "\": " + error;
        *static_cast<SceneObject**>(out) = object;
        return "";
    },
    NoNumbers};

// Has no script spelling, so ReadScriptWord refuses it, but ScriptTextMatches can still compare it
// by the object's path.
const Codec kComponentRef{ReferenceFromJson, ReferenceToText, nullptr, NoNumbers};

// --- assets, by name; null for none.

const Codec kAudioClip{
    [](const FieldType&, const Json& value, void* out, const std::string& pointer, SceneValueReader& reader) {
        if (value.is_null()) return JsonRead::Done;
        if (!value.is_string()) return JsonRead::WrongKind;
        const AudioClip* clip = reader.Assets().FindClip(value.get<std::string>());
        if (!clip) {
            // Names the known clips to help with a misspelt one, and returns Reported so that
            // ReadSceneValue adds no second message.
            reader.Fault(pointer, "unknown audio clip " + ShortJson(value) + " (known: " +
                                      JoinNames(reader.Assets().ClipNames()) + ")");
            return JsonRead::Reported;
        }
        *static_cast<const AudioClip**>(out) = clip;
        return JsonRead::Done;
    },
    [](const FieldType&, const void* value) -> std::string {
        const AudioClip* clip = As<const AudioClip*>(value);
        return clip ? clip->name : "";
    },
    nullptr, NoNumbers};

// Follows the clip codec, except that its fault names only the picture asked for, without a list
// of known ones.
const Codec kPicture{
    [](const FieldType&, const Json& value, void* out, const std::string& pointer, SceneValueReader& reader) {
        if (value.is_null()) return JsonRead::Done;
        if (!value.is_string()) return JsonRead::WrongKind;
        const Picture* picture = reader.Assets().FindPicture(value.get<std::string>());
        if (!picture) {
            reader.Fault(pointer, "unknown picture " + ShortJson(value));
            return JsonRead::Reported;
        }
        *static_cast<const Picture**>(out) = picture;
        return JsonRead::Done;
    },
    [](const FieldType&, const void* value) -> std::string {
        const Picture* picture = As<const Picture*>(value);
        return picture ? picture->name : "";
    },
    nullptr, NoNumbers};

// --- event lists: [{"target": PATH, "call": "Class.Operation", "arg": VALUE}, ...],
// each call bound once the file is read whole.

const Codec kEventList{
    [](const FieldType&, const Json& value, void* out, const std::string& pointer, SceneValueReader& reader) {
        // Reports the fault itself instead of returning WrongKind, because the message has to
        // spell out the shape of an entry.
        if (!value.is_array()) {
            reader.Fault(pointer,
                         "expected an event list: [{\"target\": PATH, \"call\": \"Class.Operation\", \"arg\": VALUE}, ...]");
            return JsonRead::Reported;
        }
        auto& list = *static_cast<EventList*>(out);
        // Sized before the loop, since Bind is given a reference to each element and growing the
        // vector afterwards would move them.
        list.calls.resize(value.size());
        JsonRead result = JsonRead::Done;
        for (size_t i = 0; i < value.size(); ++i) {
            std::string at = pointer + "/" + std::to_string(i);
            const Json& entry = value[i];
            // The type tests guard the get calls further down, which throw on a value that is not
            // a string.
            if (!entry.is_object() || !entry.contains("target") || !entry["target"].is_string() ||
                !entry.contains("call") || !entry["call"].is_string()) {
                reader.Fault(at, "expected {\"target\": PATH, \"call\": \"Class.Operation\", \"arg\": VALUE}");
                result = JsonRead::Reported;
                // The slot stays in the list; a default-made call has no target, and
                // EventList::Invoke skips those.
                continue;
            }
            // An unknown key fails the list, but the entry still goes on to Bind, so one pass over
            // the file can report more than one problem with it.
            for (const auto& [key, v] : entry.items()) {
                if (key != "target" && key != "call" && key != "arg") {
                    reader.Fault(at + "/" + key, "unknown key (expected target, call, arg)");
                    result = JsonRead::Reported;
                }
            }
            // A missing "arg" is passed as a null pointer, which keeps it apart from an argument
            // written as JSON null.
            reader.Bind(at, list.calls[i], entry["target"].get<std::string>(), entry["call"].get<std::string>(),
                        entry.contains("arg") ? &entry["arg"] : nullptr);
        }
        return result;
    },
    [](const FieldType&, const void*) -> std::string { return "(event list)"; }, nullptr, NoNumbers};

// --- arrays of any of the above, each element at its own pointer.

const Codec kArray{
    [](const FieldType& type, const Json& value, void* out, const std::string& pointer, SceneValueReader& reader) {
        if (!value.is_array()) return JsonRead::WrongKind;
        // Sized first, so element addresses stay put while references wait.
        type.resize(out, value.size());
        bool read = true;
        for (size_t i = 0; i < value.size(); ++i) {
            // `&=` rather than `&&`, so that elements after a bad one are still read and their
            // faults reported too. Going back through ReadSceneValue is also what lets an array
            // hold arrays.
            read &= ReadSceneValue(*type.element, value[i], type.at(out, i), pointer + "/" + std::to_string(i), reader);
        }
        return read ? JsonRead::Done : JsonRead::Reported;
    },
    [](const FieldType& type, const void* value) {
        // Shows only the length, so a script can check an array with "(array of 3)" but not by
        // what it contains.
        return "(array of " + std::to_string(type.size(value)) + ")";
    },
    nullptr, NoNumbers};

// A new field kind needs a case here. The throw is reached by a kind without one, and by a value
// outside the enumeration.
const Codec& CodecOf(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return kBool;
        case FieldKind::Int: return kInt;
        case FieldKind::Float: return kFloat;
        case FieldKind::String: return kString;
        case FieldKind::Vector2: return kVector2;
        case FieldKind::Vector3: return kVector3;
        case FieldKind::Color: return kColor;
        case FieldKind::Object: return kObject;
        case FieldKind::ComponentRef: return kComponentRef;
        case FieldKind::AudioClip: return kAudioClip;
        case FieldKind::Picture: return kPicture;
        case FieldKind::EventList: return kEventList;
        case FieldKind::Array: return kArray;
    }
    throw std::logic_error("no codec for field kind " + std::to_string(static_cast<int>(kind)));
}

// An operation's argument is a value of one of the scalar kinds.
const FieldType& ArgumentType(ArgumentKind kind) {
    // Must not be asked about None, which ends in the throw; both callers deal with that kind
    // first.
    switch (kind) {
        case ArgumentKind::Bool: return FieldTypeOf<bool>();
        case ArgumentKind::Int: return FieldTypeOf<int32_t>();
        case ArgumentKind::Float: return FieldTypeOf<float>();
        case ArgumentKind::String: return FieldTypeOf<std::string>();
        case ArgumentKind::Object: return FieldTypeOf<SceneObject*>();
        case ArgumentKind::AudioClip: return FieldTypeOf<const AudioClip*>();
        case ArgumentKind::None: break;
    }
    throw std::logic_error("an operation without an argument has no argument type");
}

// `out` set to an empty value of the kind; returns where that value lives.
void* EmptyArgument(ArgumentKind kind, Argument& out) {
    // Emplacing selects the variant's alternative even if the read that follows fails. The
    // returned address holds only while `out` keeps that alternative.
    switch (kind) {
        case ArgumentKind::Bool: return &out.emplace<bool>();
        case ArgumentKind::Int: return &out.emplace<int32_t>();
        case ArgumentKind::Float: return &out.emplace<float>();
        case ArgumentKind::String: return &out.emplace<std::string>();
        // The explicit null matters because reading a JSON null writes nothing.
        case ArgumentKind::Object: return &out.emplace<SceneObject*>(nullptr);
        case ArgumentKind::AudioClip: return &out.emplace<const AudioClip*>(nullptr);
        case ArgumentKind::None: break;
    }
    // The null result is how ReadScriptArgument recognises an operation without an argument.
    out = std::monostate{};
    return nullptr;
}

// The tolerance is absolute up to a size of one and relative above it. So 1000 and 1000.0005 are
// close, 0.0005 against about 0.001 allowed, while 0.5 and 0.50001 are not.
bool Close(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)}); }

// Measures the shorter way round the circle: 359.9995 and 0 differ by 359.9995, which leaves
// 0.0005 the other way and counts as close. Whole turns drop out, so 720 matches 0.
bool CloseAngle(double a, double b) {
    double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d) <= 1e-3;
}

}  // namespace

namespace {

// Appends `value` as JSON text, stopping soon after `out` passes `limit`
// characters: a huge or deeply nested value is never written out whole.
void AppendShortJson(const Json& value, std::string& out, size_t limit) {
    // Each level adds a bracket before it goes deeper, so the limit bounds the depth of the
    // recursion as well as the length. Levels already open still close, which can take `out`
    // somewhat past the limit.
    if (out.size() > limit) return;
    if (value.is_array()) {
        out += '[';
        for (size_t i = 0; i < value.size() && out.size() <= limit; ++i) {
            if (i) out += ',';
            AppendShortJson(value[i], out, limit);
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, element] : value.items()) {
            if (out.size() > limit) break;
            if (!first) out += ',';
            first = false;
            // The key is wrapped as a JSON string so that it is quoted, escaped and cut short like
            // any other text.
            AppendShortJson(Json(key), out, limit);
            out += ':';
            AppendShortJson(element, out, limit);
        }
        out += '}';
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // One character more than the limit is enough to push `out` over it, so a very long string
        // is never copied or escaped in full.
        Json head = text.size() > limit ? Json(text.substr(0, limit + 1)) : value;
        // The cut counts bytes and may split a UTF-8 character, on which dump would throw by
        // default; the replace handler puts in a substitute character instead.
        out += head.dump(-1, ' ', false, Json::error_handler_t::replace);
    } else {
        out += value.dump();
    }
}

}  // namespace

std::string ShortJson(const Json& value) {
    constexpr size_t kShown = 40;
    std::string text;
    AppendShortJson(value, text, kShown);
    // The dots count towards the limit: 40 characters are shown whole, while 41 become the first
    // 37 and "...".
    if (text.size() > kShown) text = text.substr(0, kShown - 3) + "...";
    return text;
}

// An empty list gives "none", so a message such as "(known: none)" still reads well.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& n : names) joined += (joined.empty() ? "" : ", ") + n;
    return joined.empty() ? "none" : joined;
}

// False means that a fault has been reported, so callers need only pass the failure on without a
// message of their own.
bool ReadSceneValue(const FieldType& type, const Json& value, void* out, const std::string& pointer,
                    SceneValueReader& reader) {
    JsonRead read;
    try {
        read = CodecOf(type.kind).fromJson(type, value, out, pointer, reader);
    } catch (const Json::exception& e) {
        // A value the JSON library refuses to convert becomes a fault at this pointer. Other
        // exceptions, such as the one from CodecOf, pass through.
        reader.Fault(pointer, "cannot read " + ShortJson(value) + " as " + type.Describe() + ": " + e.what());
        return false;
    }
    switch (read) {
        case JsonRead::Done: return true;
        // The codecs leave this message to the caller because ReadSceneArgument words the same
        // mismatch differently.
        case JsonRead::WrongKind: reader.Fault(pointer, "expected " + type.Describe() + ", found " + ShortJson(value)); break;
        case JsonRead::Reported: break;
    }
    return false;
}

// A null `value` means that no argument was written in the scene, which is right only for an
// operation that takes none.
bool ReadSceneArgument(const std::string& className, const OperationInfo& operation, const Json* value,
                       Argument& out, const std::string& pointer, SceneValueReader& reader) {
    // Returns false so that each failing branch can report and leave in one statement.
    auto wrong = [&] {
        reader.Fault(pointer, className + "." + operation.name + " takes " + std::string(KindName(operation.argument)) +
                                  (value ? ", found " + ShortJson(*value) : ", and none was given"));
        return false;
    };
    // Comes before the checks, so `out` holds the operation's kind of argument even when reading
    // fails.
    void* target = EmptyArgument(operation.argument, out);
    // Tests the pointer and not the JSON, so even a written null is a fault for an operation
    // without an argument.
    if (operation.argument == ArgumentKind::None) return value ? wrong() : true;
    if (!value) return wrong();
    const FieldType& type = ArgumentType(operation.argument);
    // Calls the codec directly, so that a wrong kind is reported with the class and operation
    // instead of the plain field message.
    switch (CodecOf(type.kind).fromJson(type, *value, target, pointer, reader)) {
        case JsonRead::Done: return true;
        case JsonRead::WrongKind: return wrong();
        case JsonRead::Reported: break;
    }
    return false;
}

std::string ScriptText(const FieldType& type, const void* value) { return CodecOf(type.kind).toText(type, value); }

std::string ReadScriptWord(const FieldType& type, const std::string& word, void* out, const ObjectResolver& resolve) {
    const Codec& codec = CodecOf(type.kind);
    // Component references, assets, event lists and arrays end here: a script can compare them but
    // not set them.
    if (!codec.fromText) return type.Describe() + " cannot be written in a script";
    return codec.fromText(type, word, out, resolve);
}

std::string ReadScriptArgument(ArgumentKind kind, const std::string& word, Argument& out,
                               const ObjectResolver& resolve) {
    void* target = EmptyArgument(kind, out);
    // Without a target there is nothing to parse, so the word is ignored and the result is
    // success.
    return target ? ReadScriptWord(ArgumentType(kind), word, target, resolve) : "";
}

bool ScriptTextMatches(const FieldType& type, const void* value, const std::string& expected, bool angles,
                       const ObjectResolver& resolve) {
    // References are compared by identity, not spelling, so different paths that resolve to the
    // same object match. The path stands here without the @ that setting an object needs.
    if (type.kind == FieldKind::Object || type.kind == FieldKind::ComponentRef) {
        SceneObject* found = ReferencedObject(type, value);
        if (expected.empty()) return found == nullptr;
        // No error text is asked for: a path that leads nowhere is simply a mismatch.
        return found && found == resolve(expected, nullptr);
    }
    std::vector<double> found = NumbersOf(type, value), wanted;
    // Kinds without numbers must match their script text exactly, including case.
    if (found.empty()) return ScriptText(type, value) == expected;
    // Expected text that is not a list of numbers counts as a mismatch, not as an error.
    if (!ParseNumberList(expected, wanted)) return false;
    // Reading a colour keeps the old alpha, but here the missing one is taken as 1, so "1,0,0"
    // does not match a half-transparent red.
    if (type.kind == FieldKind::Color && wanted.size() == 3) wanted.push_back(1);  // R,G,B is opaque
    if (wanted.size() != found.size()) return false;
    for (size_t i = 0; i < found.size(); ++i) {
        // Exact equality would fail on ordinary decimals: a stored 0.1f widens to about
        // 0.1000000015, while the script's 0.1 is parsed as a double.
        if (!(angles ? CloseAngle(found[i], wanted[i]) : Close(found[i], wanted[i]))) return false;
    }
    return true;
}

// The whole word must be a number, and a finite one, since from_chars also accepts "inf" and
// "nan". `out` may be changed even on failure: "1.5x" leaves 1.5 in it.
bool ParseScriptNumber(const std::string& word, double& out) {
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    return error == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// Only for object and component references: any kind other than Object is taken to have a getRef.
SceneObject* ReferencedObject(const FieldType& type, const void* value) {
    if (type.kind == FieldKind::Object) return As<SceneObject*>(value);
    // The field's type supplies the component pointer, because the field itself may be declared as
    // a pointer to a more specific class.
    Component* component = type.getRef(value);
    return component ? &component->Object() : nullptr;
}

std::vector<double> NumbersOf(const FieldType& type, const void* value) { return CodecOf(type.kind).numbers(value); }

// Gives one address to read from, whether the field lies in memory or is reached through a getter.
// In the second case the value is a snapshot, so later changes to the instance do not show in it.
FieldValue::FieldValue(void* instance, const FieldInfo& field) {
    if (field.address) {
        address_ = field.address(instance);
    } else {
        // The storage is made by the field's own type and kept in `copy_`, because `address_`
        // points into it.
        copy_ = field.type->make();
        field.get(instance, copy_.get());
        address_ = copy_.get();
    }
}

}  // namespace furrow
