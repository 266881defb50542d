// The project's JSON reader: the document it builds is the one the plain
// parser builds, and each fault names the file and the place in it.

#include "platform/core/JsonFile.h"

#include <gtest/gtest.h>

#include <string>

namespace furrow {
namespace {

using Json = nlohmann::json;

std::string Repeated(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(JsonFile, BuildsTheDocumentThePlainParserBuilds) {
    // The last document stands right at the depth limit: the outer array, the object in it and the
    // 126 arrays under "deep" make 128 levels. The 50 elements before that object are siblings, so
    // they add length and reach just three levels.
    const std::string documents[] = {
        "{}",
        "[]",
        "3",
        "-0.5e-3",
        "\"text\"",
        "null",
        "true",
        R"({"objects": [{"name": "Tractor", "position": [1, 2.5, -3], "children": [{"name": "Wheel"}, {}]}]})",
        R"({"b": 1, "a": {"z": [], "y": {}}, "": "empty key", "a/b~c": [[[1], [2, [3]]], {}]})",
        R"(["caf\u00e9", "\ud83d\ude9c", "tab\tquote\"slash\\", "Grüße"])",
        "[18446744073709551615, -9223372036854775808, 9223372036854775807, 1e308, 123456789012345678901234567890]",
        "  \n\t{ \"spaced\" :\n [ 1 ,2 ] }  \n",
        "[" + Repeated("[[]],", 50) + "{\"deep\": " + Repeated("[", 126) + Repeated("]", 126) + "}]",  // 128 levels
    };
    for (const std::string& text : documents) {
        // Cuts the trace to 80 characters, since the last document runs to hundreds.
        SCOPED_TRACE(text.substr(0, 80));
        const JsonFileRead read = ParseJsonText(text, "T.json");
        // Has to stop the test on failure, because the next check dereferences the document.
        ASSERT_TRUE(read.document) << read.fault;
        EXPECT_EQ(*read.document, Json::parse(text));
        EXPECT_TRUE(read.fault.empty());
    }
}

// A file of hundreds of thousands of elements reads whole (the time it takes
// is measured in bench/JsonReadBench).
TEST(JsonFile, ReadsAFileOfManySmallObjects) {
    const size_t count = 400000;
    // Each of the count - 1 copies brings its own comma and the last object has none: 399,999
    // empty objects and a marked one make 400,000 elements.
    const JsonFileRead read = ParseJsonText("[" + Repeated("{},", count - 1) + "{\"last\": true}]", "T.json");
    ASSERT_TRUE(read.document) << read.fault;
    ASSERT_EQ(read.document->size(), count);
    // The library reads a braced list of pairs that start with a string as an object, so this is
    // {"last": true}.
    EXPECT_EQ(read.document->back(), Json({{"last", true}}));
}

struct FaultCase {
    const char* name;
    std::string text;
    // The whole message, compared exactly. Faults in well-formed text give a JSON Pointer path,
    // where "/" in a key becomes "~1" and "~" becomes "~0"; syntax errors give line and column,
    // both counted from 1.
    std::string fault;
};

TEST(JsonFile, FaultsNameTheFileAndThePlace) {
    // In the two depth cases the path leads to the value that would open level 129. For the arrays
    // that is 128 times "/0"; for the objects it is /a, /0 and 126 times /k, again 128 steps.
    const FaultCase cases[] = {
        {"key twice in a nested object", R"({"a": [1, {"b": 1, "b": 2}]})",
         "T.json: /a/1/b: key \"b\" written twice in one object"},
        {"key twice under a key with a slash", R"({"a/b~": {"c": 1, "c": 2}})",
         "T.json: /a~1b~0/c: key \"c\" written twice in one object"},
        {"key twice after a closed sibling", R"({"list": [{"x": [1, 2]}, {"y": {}, "y": 0}]})",
         "T.json: /list/1/y: key \"y\" written twice in one object"},
        {"number beyond a double in an array", R"({"a": {"b": [0, -1e400]}})",
         "T.json: /a/b/1: number too large (beyond the range of a double)"},
        {"number beyond a double alone", "1e400", "T.json: /: number too large (beyond the range of a double)"},
        {"number beyond a double after a key", R"({"a": [], "b": 1e999})",
         "T.json: /b: number too large (beyond the range of a double)"},
        {"nested one level too deep", Repeated("[", 129) + Repeated("]", 129),
         "T.json: " + Repeated("/0", 128) + ": nested deeper than 128 levels"},
        {"nested too deep in objects", "{\"a\": [" + Repeated("{\"k\": ", 127) + "1" + Repeated("}", 127) + "]}",
         "T.json: /a/0" + Repeated("/k", 126) + ": nested deeper than 128 levels"},
        {"comma before a closing brace", "{\n  \"a\": 1,\n}",
         "T.json:3:1: syntax error while parsing object key - unexpected '}'; expected string literal"},
        {"empty file", "", "T.json:1:1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"text after the document", "{} x",
         "T.json:1:4: syntax error while parsing value - invalid literal; last read: '{} x'; expected end of input"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const JsonFileRead read = ParseJsonText(c.text, "T.json");
        EXPECT_FALSE(read.document);
        // Even the empty text counts as a syntax fault, not as a missing file.
        EXPECT_FALSE(read.missing);
        EXPECT_EQ(read.fault, c.fault);
    }
}

}  // namespace
}  // namespace furrow
