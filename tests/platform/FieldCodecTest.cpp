/*
 * Checks the codec that turns JSON from scene files and words from scripts into typed fields, and
 * fields back into script text. Most tests are tables: each row names a field type, an input and
 * the expected text, fault or comparison result, and one test body runs the whole table. Values
 * are created and passed as untyped storage through their FieldType. A small World supplies the
 * objects and assets the inputs name, and a Reader collects faults and resolves references
 * straight away.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

using Json = nlohmann::json;

// A component that component references can point at.
class Beacon : public Component {};

// Registered without fields; the name is what faults about a reference to this component print.
const ClassRegistration<Beacon> beaconClass("Beacon", [](auto&) {});

// Two objects, "Panel" with a Beacon and "Bare" without, one clip and one
// picture: all that the values below name.
struct World {
    // The objects are members, so their addresses hold for as long as the World does, and tests
    // can compare pointers to them.
    SceneObject panel{"Panel"};
    SceneObject bare{"Bare"};
    AssetCatalog assets;

    World() {
        panel.AddComponent<Beacon>();
        assets.AddClip(AudioClip{"horn", 22050, {}});
        assets.AddPicture(Picture{"flag", {}});
    }

    // A null error is allowed: Reader passes none and writes its own message, while script reading
    // gets the text through the resolver.
    SceneObject* Find(const std::string& path, std::string* error) {
        if (path == "Panel") return &panel;
        if (path == "Bare") return &bare;
        if (error) *error = "no root object \"" + path + "\"";
        return nullptr;
    }
    ObjectResolver Resolver() {
        // The resolver captures this World by pointer and must not be used after the World is
        // gone.
        return [this](const std::string& path, std::string* error) { return Find(path, error); };
    }
};

// Resolves references at once instead of at the end of a file.
class Reader : public SceneValueReader {
public:
    explicit Reader(World& world) : world_(world) {}
    std::vector<std::string> faults;
    std::vector<std::string> bound;

    const AssetCatalog& Assets() const override { return world_.assets; }
    void Fault(const std::string& pointer, const std::string& message) override {
        faults.push_back(pointer + ": " + message);
    }
    // The field comes without its type. An object slot can be written directly, but a component
    // slot goes through the type's own setter, which knows the real pointer type. A path that
    // leads nowhere is a fault and leaves the field alone.
    void Refer(const std::string& pointer, const std::string& path, const FieldType& type, void* field) override {
        SceneObject* object = world_.Find(path, nullptr);
        if (!object) return Fault(pointer, "dangling " + path);
        if (type.kind == FieldKind::Object) {
            *static_cast<SceneObject**>(field) = object;
        } else {
            type.setRef(field, object->FindComponent(*type.ComponentClass()));
        }
    }
    // Only notes what was asked for, so tests can use calls such as A.B that no class registers.
    void Bind(const std::string& pointer, EventCall&, const std::string& target, const std::string& call,
              const Json*) override {
        bound.push_back(pointer + " " + target + " " + call);
    }

private:
    World& world_;
};

struct KindCase {
    const char* name;
    // Held by reference, so the row relies on FieldTypeOf returning an object that outlives the
    // table.
    const FieldType& type;
    const char* json;    // as a scene file writes the value
    const char* text;    // as a script reads the value back
    const char* word;    // a script word that reads as the same value; null where scripts cannot write one
};

// GoogleTest finds this by argument type and prints the row's name in messages instead of its raw
// bytes.
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

// Some rows are there for a difference between the spellings. A colour of three numbers gains an
// alpha of 1, so [1, 0, 0] reads back as 1,0,0,1. The word 3.0 gives the same text as the JSON 3.
// An object reads back as Panel but is written in a script as @Panel. Arrays and event lists read
// back as a summary, and a null reference as empty text.
const KindCase kKinds[] = {
    {"True", FieldTypeOf<bool>(), "true", "true", "true"},
    {"False", FieldTypeOf<bool>(), "false", "false", "false"},
    {"Int", FieldTypeOf<int32_t>(), "-7", "-7", "-7"},
    {"IntLowest", FieldTypeOf<int32_t>(), "-2147483648", "-2147483648", "-2147483648"},
    {"Float", FieldTypeOf<float>(), "2.5", "2.5", "2.5"},
    {"FloatWrittenWhole", FieldTypeOf<float>(), "3", "3", "3.0"},
    {"String", FieldTypeOf<std::string>(), R"("two words")", "two words", "two words"},
    {"Vector2", FieldTypeOf<Vector2>(), "[1, -2]", "1,-2", "1,-2"},
    {"Vector3", FieldTypeOf<Vector3>(), "[1, 0.5, -1]", "1,0.5,-1", "1,0.5,-1"},
    {"ColourWithoutAlpha", FieldTypeOf<Color>(), "[1, 0, 0]", "1,0,0,1", "1,0,0"},
    {"ColourWithAlpha", FieldTypeOf<Color>(), "[0, 0, 0, 0.5]", "0,0,0,0.5", "0,0,0,0.5"},
    {"Object", FieldTypeOf<SceneObject*>(), R"("Panel")", "Panel", "@Panel"},
    {"NoObject", FieldTypeOf<SceneObject*>(), "null", "", nullptr},
    {"ComponentRef", FieldTypeOf<Beacon*>(), R"("Panel")", "Panel", nullptr},
    {"AudioClip", FieldTypeOf<const AudioClip*>(), R"("horn")", "horn", nullptr},
    {"NoAudioClip", FieldTypeOf<const AudioClip*>(), "null", "", nullptr},
    {"Picture", FieldTypeOf<const Picture*>(), R"("flag")", "flag", nullptr},
    {"ArrayOfFloats", FieldTypeOf<std::vector<float>>(), "[1, 2]", "(array of 2)", nullptr},
    {"ArrayOfObjects", FieldTypeOf<std::vector<SceneObject*>>(), R"(["Panel", "Bare", null])", "(array of 3)", nullptr},
    {"EventList", FieldTypeOf<EventList>(), "[]", "(event list)", nullptr},
};

class FieldKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(FieldKinds, ReadFromScenesAndScriptsAndWriteAsScriptsSpellThem) {
    const KindCase& c = GetParam();
    World world;
    Reader reader(world);
    // The shared pointer has lost the type but keeps the matching deleter, so one test body can
    // handle any kind of field.
    std::shared_ptr<void> value = c.type.make();
    ASSERT_TRUE(ReadSceneValue(c.type, Json::parse(c.json), value.get(), "/v", reader));
    EXPECT_TRUE(reader.faults.empty());
    EXPECT_EQ(ScriptText(c.type, value.get()), c.text);
    // The text a field gives must also match that field, including summaries such as (array of 2).
    EXPECT_TRUE(ScriptTextMatches(c.type, value.get(), c.text, false, world.Resolver()));
    if (c.word) {
        std::shared_ptr<void> fromWord = c.type.make();
        // An empty string means success; otherwise the return value is the fault text.
        EXPECT_EQ(ReadScriptWord(c.type, c.word, fromWord.get(), world.Resolver()), "");
        EXPECT_EQ(ScriptText(c.type, fromWord.get()), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Codec, FieldKinds, ::testing::ValuesIn(kKinds),
                         CaseName());

struct BadJson {
    const char* name;
    const FieldType& type;
    const char* json;
    // The whole message, starting with the JSON pointer of the value at fault.
    const char* fault;
};

void PrintTo(const BadJson& c, std::ostream* out) { *out << c.name; }

// The pointer shows how far reading got. A vector with the wrong shape or element type is reported
// as a whole at /v, but an element too large for a float is reported at its index, such as /v/2.
// The integer rows lie outside the range of 32 bits, -2147483649 by just one, and 1e39 is beyond
// the largest float, about 3.4e38. A long value is cut short in the message.
const BadJson kBadJson[] = {
    {"BoolAsNumber", FieldTypeOf<bool>(), "1", "/v: expected true or false, found 1"},
    {"FractionForInteger", FieldTypeOf<int32_t>(), "1.5", "/v: expected an integer, found 1.5"},
    {"IntegerTooLarge", FieldTypeOf<int32_t>(), "3000000000", "/v: integer out of range: 3000000000"},
    {"IntegerTooSmall", FieldTypeOf<int32_t>(), "-2147483649", "/v: integer out of range: -2147483649"},
    {"FloatAsString", FieldTypeOf<float>(), R"("1")", "/v: expected a number, found \"1\""},
    {"FloatBeyondAFloat", FieldTypeOf<float>(), "1e39", "/v: number out of range for a float: 1e+39"},
    {"VectorElementBeyondAFloat", FieldTypeOf<Vector3>(), "[0, 0, -1e300]", "/v/2: number out of range for a float: -1e+300"},
    {"LongValueQuotedShort", FieldTypeOf<float>(), "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
     "/v: expected a number, found [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[..."},
    {"StringAsNumber", FieldTypeOf<std::string>(), "3", "/v: expected a string, found 3"},
    {"Vector2OfStrings", FieldTypeOf<Vector2>(), R"([1, "a"])", "/v: expected a 2D vector [x, y], found [1,\"a\"]"},
    {"Vector3TooShort", FieldTypeOf<Vector3>(), "[1, 2]", "/v: expected a 3D vector [x, y, z], found [1,2]"},
    {"ColourTooLong", FieldTypeOf<Color>(), "[1, 2, 3, 4, 5]",
     "/v: expected a colour [r, g, b] or [r, g, b, a], found [1,2,3,4,5]"},
    {"ObjectAsNumber", FieldTypeOf<SceneObject*>(), "3", "/v: expected an object path, found 3"},
    {"ComponentRefAsFlag", FieldTypeOf<Beacon*>(), "true", "/v: expected the path of an object with Beacon, found true"},
    {"UnknownClip", FieldTypeOf<const AudioClip*>(), R"("bell")", "/v: unknown audio clip \"bell\" (known: horn)"},
    {"UnknownPicture", FieldTypeOf<const Picture*>(), R"("moon")", "/v: unknown picture \"moon\""},
    {"ArrayAsNumber", FieldTypeOf<std::vector<float>>(), "1", "/v: expected an array of a number, found 1"},
    {"ArrayElement", FieldTypeOf<std::vector<float>>(), "[1, true]", "/v/1: expected a number, found true"},
    {"EventListAsObject", FieldTypeOf<EventList>(), "{}",
     "/v: expected an event list: [{\"target\": PATH, \"call\": \"Class.Operation\", \"arg\": VALUE}, ...]"},
    {"EventCallWithoutCall", FieldTypeOf<EventList>(), R"([{"target": "Panel"}])",
     "/v/0: expected {\"target\": PATH, \"call\": \"Class.Operation\", \"arg\": VALUE}"},
    {"EventCallUnknownKey", FieldTypeOf<EventList>(), R"([{"target": "Panel", "call": "A.B", "when": 1}])",
     "/v/0/when: unknown key (expected target, call, arg)"},
};

class FieldKindFaults : public ::testing::TestWithParam<BadJson> {};

TEST_P(FieldKindFaults, NameThePointerAndWhatWasExpected) {
    const BadJson& c = GetParam();
    World world;
    Reader reader(world);
    std::shared_ptr<void> value = c.type.make();
    // Reading must return false as well as report, and must report once, not once for each
    // consequence of the same mistake.
    EXPECT_FALSE(ReadSceneValue(c.type, Json::parse(c.json), value.get(), "/v", reader));
    ASSERT_EQ(reader.faults.size(), 1u);
    EXPECT_EQ(reader.faults[0], c.fault);
}

INSTANTIATE_TEST_SUITE_P(Codec, FieldKindFaults, ::testing::ValuesIn(kBadJson),
                         CaseName());

TEST(FieldCodec, EventListsBindEachWellFormedCall) {
    World world;
    Reader reader(world);
    EventList list;
    ReadSceneValue(FieldTypeOf<EventList>(),
                   Json::parse(R"([{"target": "Panel", "call": "A.B"}, 3, {"target": "Bare", "call": "C.D", "arg": 1}])"),
                   &list, "/on", reader);
    EXPECT_EQ(list.calls.size(), 3u);
    EXPECT_EQ(reader.bound, (std::vector<std::string>{"/on/0 Panel A.B", "/on/2 Bare C.D"}));
    EXPECT_EQ(reader.faults.size(), 1u);
}

struct BadWord {
    const char* name;
    const FieldType& type;
    const char* word;
    // Carries no pointer, unlike the JSON faults, because a script word has no place inside a
    // document.
    const char* fault;
};

void PrintTo(const BadWord& c, std::ostream* out) { *out << c.name; }

// The whole word has to be a number: a trailing space or inf is refused, not read in part. Numbers
// too large for the field get a message of their own, and any element of a vector can cause it. A
// missing object adds the resolver's own explanation after the path.
const BadWord kBadWords[] = {
    {"BoolAsNumber", FieldTypeOf<bool>(), "1", "expected true or false, found \"1\""},
    {"FractionForInteger", FieldTypeOf<int32_t>(), "1.5", "expected an integer, found \"1.5\""},
    {"IntegerTooLarge", FieldTypeOf<int32_t>(), "3000000000", "integer out of range: 3000000000"},
    {"FloatAsWord", FieldTypeOf<float>(), "ten", "expected a number, found \"ten\""},
    {"FloatInfinite", FieldTypeOf<float>(), "inf", "expected a number, found \"inf\""},
    {"FloatWithSpace", FieldTypeOf<float>(), "1 ", "expected a number, found \"1 \""},
    {"FloatBeyondAFloat", FieldTypeOf<float>(), "1e39", "number out of range for a float: 1e39"},
    {"VectorBeyondAFloat", FieldTypeOf<Vector3>(), "0,1e300,0", "number out of range for a float: 0,1e300,0"},
    {"Vector2WithGap", FieldTypeOf<Vector2>(), "1,,2", "expected X,Y, found \"1,,2\""},
    {"Vector3TooShort", FieldTypeOf<Vector3>(), "1,2", "expected X,Y,Z, found \"1,2\""},
    {"ColourTooShort", FieldTypeOf<Color>(), "1,2", "expected R,G,B or R,G,B,A, found \"1,2\""},
    {"ObjectWithoutAt", FieldTypeOf<SceneObject*>(), "Panel", "expected @PATH for an object, found \"Panel\""},
    {"ObjectNotFound", FieldTypeOf<SceneObject*>(), "@Gone", "no object at \"Gone\": no root object \"Gone\""},
    {"AudioClip", FieldTypeOf<const AudioClip*>(), "horn", "an audio clip name cannot be written in a script"},
};

class ScriptWordFaults : public ::testing::TestWithParam<BadWord> {};

TEST_P(ScriptWordFaults, SayWhatWasExpectedAndFound) {
    const BadWord& c = GetParam();
    World world;
    std::shared_ptr<void> value = c.type.make();
    // The fault is the return value here, so no Reader is needed, only the resolver for object
    // paths.
    EXPECT_EQ(ReadScriptWord(c.type, c.word, value.get(), world.Resolver()), c.fault);
}

INSTANTIATE_TEST_SUITE_P(Codec, ScriptWordFaults, ::testing::ValuesIn(kBadWords),
                         CaseName());

struct Comparison {
    const char* name;
    const FieldType& type;
    const char* json;  // the value
    const char* expected;
    // Compares the numbers as angles, so that values a full turn apart are equal.
    bool angles;
    bool matches;
};

void PrintTo(const Comparison& c, std::ostream* out) { *out << c.name; }

// Numbers match by value with a small tolerance: 0.2500001 is 0.0000001 away from 0.25 and
// matches, while 0.250002 is 0.000002 away and does not. For large numbers the tolerance grows
// with the value, so 10000001 matches 10000000. The angles -90 and 270 are one turn apart and
// match only when angles are asked for. A colour without alpha stands for alpha 1, so it differs
// from one at 0.5. An object path that cannot be found is simply no match.
const Comparison kComparisons[] = {
    {"IntEqualsTheSameNumberWithAFraction", FieldTypeOf<int32_t>(), "1", "1.0", false, true},
    {"IntDiffersFromAnotherNumber", FieldTypeOf<int32_t>(), "1", "1.5", false, false},
    {"IntIsNotAWord", FieldTypeOf<int32_t>(), "1", "one", false, false},
    {"FloatWithinAMillionth", FieldTypeOf<float>(), "0.25", "0.2500001", false, true},
    {"FloatBeyondAMillionth", FieldTypeOf<float>(), "0.25", "0.250002", false, false},
    {"LargeFloatRelatively", FieldTypeOf<float>(), "10000000", "10000001", false, true},
    {"AnglesModulo360", FieldTypeOf<Vector3>(), "[0, -90, 0]", "0,270,0", true, true},
    {"VectorsWithoutAngles", FieldTypeOf<Vector3>(), "[0, -90, 0]", "0,270,0", false, false},
    {"VectorOfWrongLength", FieldTypeOf<Vector3>(), "[1, 2, 3]", "1,2", false, false},
    {"ColourWithoutAlphaIsOpaque", FieldTypeOf<Color>(), "[1, 0, 0, 0.5]", "1,0,0", false, false},
    {"BoolOnlyAsTrueOrFalse", FieldTypeOf<bool>(), "true", "1", false, false},
    {"StringsExactly", FieldTypeOf<std::string>(), R"("a")", "a ", false, false},
    {"NoObjectIsEmpty", FieldTypeOf<SceneObject*>(), "null", "Panel", false, false},
    {"ObjectByIdentity", FieldTypeOf<SceneObject*>(), R"("Panel")", "Bare", false, false},
    {"ObjectNotFound", FieldTypeOf<SceneObject*>(), R"("Panel")", "Gone", false, false},
};

class ScriptComparisons : public ::testing::TestWithParam<Comparison> {};

TEST_P(ScriptComparisons, CompareByValue) {
    const Comparison& c = GetParam();
    World world;
    Reader reader(world);
    std::shared_ptr<void> value = c.type.make();
    // The value must load cleanly first; otherwise a row that expects no match could pass for the
    // wrong reason.
    ASSERT_TRUE(ReadSceneValue(c.type, Json::parse(c.json), value.get(), "/v", reader));
    EXPECT_EQ(ScriptTextMatches(c.type, value.get(), c.expected, c.angles, world.Resolver()), c.matches);
}

INSTANTIATE_TEST_SUITE_P(Codec, ScriptComparisons, ::testing::ValuesIn(kComparisons),
                         CaseName());

TEST(FieldCodec, ScriptArgumentsTakeTheOperationsKind) {
    World world;
    // One Argument is reused throughout, so each read has to replace what the last one left.
    // Reading with the kind None must clear the object pointer back to monostate.
    Argument argument;
    EXPECT_EQ(ReadScriptArgument(ArgumentKind::Int, "3", argument, world.Resolver()), "");
    // std::get throws if the variant holds another type, so this checks the stored kind as well as
    // the number.
    EXPECT_EQ(std::get<int32_t>(argument), 3);
    EXPECT_EQ(ReadScriptArgument(ArgumentKind::Object, "@Bare", argument, world.Resolver()), "");
    EXPECT_EQ(std::get<SceneObject*>(argument), &world.bare);
    EXPECT_EQ(ReadScriptArgument(ArgumentKind::None, "", argument, world.Resolver()), "");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(argument));
}

}  // namespace
}  // namespace furrow::testing
