// Every field a scene file can set, on every class the game registers, with
// values chosen to break a reader: each is read or is a fault, never an
// exception or a crash.

#include <gtest/gtest.h>

#include "../platform/TempProject.h"
#include "platform/core/Assets.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneFile.h"

namespace furrow::testing {
namespace {

TEST(SceneFieldSweep, HostileValuesAreReadOrFaultedOnEveryField) {
    const char* values[] = {"1e38",  "-3.4e38", "2147483647", "-2147483648", "-1",  "0",        "true",
                            "null",  "\"\"",    "\"#0/$%\"",  "[]",          "{}",  "[1e38, -1e38, 1e38]",
                            "[[[]]]", "[{\"target\": \"A\", \"call\": \"A.B\"}]"};
    TempProject project;
    std::string body;
    size_t fields = 0;
    for (const ClassInfo* info : ClassRegistry::Get().All()) {
        if (!info->isComponent || !info->create || info->engineOnly) continue;
        for (const ClassInfo* c = info; c; c = c->Base()) {
            for (const FieldInfo& field : c->fields) {
                for (const char* value : values) {
                    body += std::string(body.empty() ? "" : ",\n") + "{\"name\": \"O" + std::to_string(fields++) +
                            "\", \"components\": [{\"class\": \"" + info->name + "\", \"" + field.name + "\": " + value +
                            "}]}";
                }
            }
        }
    }
    ASSERT_GT(fields, 0u);
    // One file holds every case: the reader goes on after each fault.
    std::filesystem::path file = project.Write("scenes/Sweep.json", "{\"objects\": [" + body + "]}");
    SceneLoadResult result;
    EXPECT_NO_THROW(result = ReadSceneFile(file, project.Dir(), AssetCatalog{}));
    EXPECT_FALSE(result.faults.empty());
}

}  // namespace
}  // namespace furrow::testing
