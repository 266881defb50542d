#pragma once

#include <string>
#include <vector>

namespace furrow {

// The window's GLSL: one body per stage, headed for desktop GL 3.3 or for
// GL ES 3.0, so a phone's context takes the same shaders.
enum class ShaderDialect { Desktop, Es };

struct ShaderProgramSource {
    std::string name;
    std::string vertex, fragment;
};

ShaderProgramSource MeshShaders(ShaderDialect dialect);
ShaderProgramSource ShadowShaders(ShaderDialect dialect);
ShaderProgramSource GroundShaders(ShaderDialect dialect);
ShaderProgramSource SkyShaders(ShaderDialect dialect);
// Flat shapes and text over the scene, in screen pixels.
ShaderProgramSource OverlayShaders(ShaderDialect dialect);
std::vector<ShaderProgramSource> AllShaders(ShaderDialect dialect);

}  // namespace furrow
