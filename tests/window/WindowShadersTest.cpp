#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/TempProject.h"
#include "app/window/gl/Shaders.h"

namespace furrow::testing {
namespace {

// What the reference compiler says of one stage; "" when it compiles.
std::string Validate(const TempProject& project, const std::string& source, const std::string& file) {
    std::filesystem::path path = project.Write(file, source);
    std::filesystem::path log = project.Dir() / (file + ".log");
    std::string command = "glslangValidator " + path.string() + " > " + log.string() + " 2>&1";
    if (std::system(command.c_str()) == 0) return "";
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().empty() ? "glslangValidator did not run (Debian's glslang-tools)" : text.str();
}

// The same shaders must build for a phone's GL ES 3.0 context as for the
// desktop's GL 3.3, checked by the reference compiler rather than by
// whatever driver this machine has.
TEST(WindowShaders, CompileForDesktopGlAndGlEs) {
    TempProject project;
    for (ShaderDialect dialect : {ShaderDialect::Desktop, ShaderDialect::Es}) {
        const char* suffix = dialect == ShaderDialect::Es ? "-es" : "-desktop";
        for (const ShaderProgramSource& program : AllShaders(dialect)) {
            EXPECT_EQ(Validate(project, program.vertex, program.name + suffix + ".vert"), "") << program.name << suffix;
            EXPECT_EQ(Validate(project, program.fragment, program.name + suffix + ".frag"), "") << program.name << suffix;
        }
    }
}

}  // namespace
}  // namespace furrow::testing
