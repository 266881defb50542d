/*
 * Puts together the GLSL of the programs that draw meshes, the sun's shadow map, the ground, the
 * sky and the overlay. A stage is the dialect's head, then a shared chunk where it needs one, then
 * its own body with main. The chunks declare inputs, uniforms and functions that the bodies use,
 * so a chunk must come before its body. The attribute locations and uniform names are the contract
 * with the code that draws. Nothing here calls GL; the result is plain text to be compiled
 * elsewhere.
 */
#include "app/window/gl/Shaders.h"

namespace furrow {

namespace {

// GLSL wants #version ahead of everything else, so this text must open each stage. GL ES gives
// fragment shaders no default precision for float, and none for sampler2DShadow, so its head sets
// both; the lit stages would not compile there without them.
std::string Head(ShaderDialect dialect) {
    return dialect == ShaderDialect::Desktop ? "#version 330 core\n"
                                             : "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
}

// Places a primitive's vertex: scaled to the instance's size, turned, moved.
constexpr const char* kPlace = R"(
layout(location = 0) in vec3 corner;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 center;
layout(location = 3) in vec3 size;
layout(location = 4) in vec4 rotation;
layout(location = 5) in vec3 color;
layout(location = 6) in vec2 arrows;
vec3 Turn(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}
vec3 Placed() { return center + Turn(rotation, corner * size); }
)";

// The sun, its shadow, the sky's light from above and the haze that takes
// distant things into the horizon's colour; shared by all that is lit.
constexpr const char* kLighting = R"(
uniform vec3 toSun;
uniform vec3 horizon;
uniform vec3 eye;
uniform sampler2DShadow shadowMap;
in vec4 sunPosition;
float Sunlit() {
    vec3 p = sunPosition.xyz / sunPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(shadowMap, 0));
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 offset = (vec2(float(i / 2), float(i % 2)) - 0.5) * texel;
        lit += texture(shadowMap, vec3(p.xy + offset, p.z - 0.0015));
    }
    return lit * 0.25;
}
vec3 Lit(vec3 albedo, vec3 normal, vec3 world) {
    float sun = max(dot(normal, toSun), 0.0) * Sunlit();
    float sky = 0.5 + 0.5 * normal.y;
    vec3 shaded = albedo * (0.28 + 0.17 * sky + 0.65 * sun);
    float haze = 1.0 - exp(-max(distance(world, eye) - 40.0, 0.0) * 0.004);
    return mix(shaded, horizon, haze);
}
)";

// Follows kPlace, whose attributes and Placed() it uses. Adding 0.5 takes shape coordinates of
// -0.5 to 0.5 onto 0 to 1, so corner.z = -0.5 with arrows.y = 0.25 gives a place of 0.25 along the
// length. The floor under size keeps a flat shape from dividing by zero. The normal leaves here at
// any length, and the fragment stage normalizes it.
constexpr const char* kMeshVertex = R"(
uniform mat4 viewProjection;
uniform mat4 sunViewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
out vec3 albedo;
out vec4 sunPosition;
// Where on the guide arrows' texture: along the shape's length, then across.
out vec3 arrowPlace;
void main() {
    worldPosition = Placed();
    arrowPlace = vec3(corner.z + 0.5 + arrows.y, corner.x + 0.5, arrows.x);
    // Normals scale inversely, so a flattened sphere still faces the light right.
    worldNormal = Turn(rotation, normal / max(size, vec3(1e-4)));
    albedo = color;
    sunPosition = sunViewProjection * vec4(worldPosition, 1.0);
    gl_Position = viewProjection * vec4(worldPosition, 1.0);
}
)";

// Follows kLighting, which supplies Lit(). An arrows.x below 0.5 leaves the instance its plain
// colour. Otherwise the pattern repeats twice per unit of length, three tenths of each repeat is
// yellow, and the outer 0.12 on both sides stays bare.
constexpr const char* kMeshFragment = R"(
in vec3 worldPosition;
in vec3 worldNormal;
in vec3 albedo;
in vec3 arrowPlace;
out vec4 fragment;
// Two yellow chevrons along the length, tips forward, over the marking's colour.
vec3 WithArrows(vec3 base) {
    if (arrowPlace.z < 0.5) return base;
    float stripe = fract(arrowPlace.x * 2.0 - abs(arrowPlace.y - 0.5));
    float inside = step(0.12, arrowPlace.y) * step(arrowPlace.y, 0.88);
    return mix(base, vec3(1.0, 0.86, 0.18), step(stripe, 0.3) * inside);
}
void main() { fragment = vec4(Lit(WithArrows(albedo), normalize(worldNormal), worldPosition), 1.0); }
)";

// Uses the same Placed() and sun matrix as the mesh stage, so the depths stored here match those
// that Sunlit() compares against. If the two placed a shape differently, its shadow would come
// loose from it. The 0.0015 that Sunlit() takes off the depth keeps a lit surface from shadowing
// itself.
constexpr const char* kShadowVertex = R"(
uniform mat4 sunViewProjection;
void main() { gl_Position = sunViewProjection * vec4(Placed(), 1.0); }
)";

// Sunlit() compares depths only, so the colour written here does not reach the lighting.
constexpr const char* kShadowFragment = R"(
out vec4 fragment;
void main() { fragment = vec4(1.0); }
)";

// The ground's corners are already world positions, so this body goes without kPlace, which would
// also declare corner a second time. It writes the same sunPosition as the mesh stage because
// kLighting reads it.
constexpr const char* kGroundVertex = R"(
layout(location = 0) in vec3 corner;
uniform mat4 viewProjection;
uniform mat4 sunViewProjection;
out vec3 worldPosition;
out vec4 sunPosition;
void main() {
    worldPosition = corner;
    sunPosition = sunViewProjection * vec4(corner, 1.0);
    gl_Position = viewProjection * vec4(corner, 1.0);
}
)";

// Ten-metre squares in two close greens, so motion over the ground shows.
constexpr const char* kGroundFragment = R"(
in vec3 worldPosition;
out vec4 fragment;
void main() {
    vec2 square = floor(worldPosition.xz / 10.0);
    float checker = mod(square.x + square.y, 2.0);
    vec3 grass = mix(vec3(0.36, 0.55, 0.26), vec3(0.40, 0.60, 0.29), checker);
    fragment = vec4(Lit(grass, vec3(0.0, 1.0, 0.0), worldPosition), 1.0);
}
)";

// One triangle over the whole screen; each pixel's view ray from the
// camera's axes, pre-scaled by the field of view.
constexpr const char* kSkyVertex = R"(
out vec2 screen;
void main() {
    screen = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(screen, 1.0, 1.0);
}
)";

// The gradient from the horizon up, the sun's glow and drifting cloud
// banks; the clouds and the sun turn with the sky's rotation.
constexpr const char* kSkyFragment = R"(
uniform vec3 forward;
uniform vec3 right;
uniform vec3 up;
uniform vec3 zenith;
uniform vec3 horizon;
uniform vec3 toSun;
uniform float turn;
in vec2 screen;
out vec4 fragment;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0)), u.x), u.y);
}
void main() {
    vec3 ray = normalize(forward + screen.x * right + screen.y * up);
    float height = clamp(ray.y, 0.0, 1.0);
    vec3 color = mix(horizon, zenith, pow(height, 0.55));
    float c = cos(turn), s = sin(turn);
    vec3 turned = vec3(c * ray.x - s * ray.z, ray.y, s * ray.x + c * ray.z);
    if (ray.y > 0.02) {
        vec2 plane = turned.xz / ray.y * 1.5;
        float cloud = Noise(plane) * 0.65 + Noise(plane * 2.7) * 0.35;
        color = mix(color, vec3(1.0), smoothstep(0.55, 0.85, cloud) * 0.7 * smoothstep(0.02, 0.25, ray.y));
    }
    float sun = max(dot(ray, toSun), 0.0);
    color += vec3(1.0, 0.9, 0.7) * (pow(sun, 400.0) * 0.8 + pow(sun, 12.0) * 0.15);
    fragment = vec4(color, 1.0);
}
)";

// Shapes sample a white texel; text samples its glyph's coverage.
constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 pixel;
layout(location = 1) in vec2 atlasPosition;
layout(location = 2) in vec4 color;
uniform vec2 screenSize;
out vec4 tint;
out vec2 uv;
void main() {
    tint = color;
    uv = atlasPosition;
    gl_Position = vec4(pixel / screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A picture is drawn as it is; a one-channel coverage texture (glyphs, the
// white texel) as white with its value as alpha.
constexpr const char* kOverlayFragment = R"(
uniform sampler2D atlas;
uniform bool coverage;
in vec4 tint;
in vec2 uv;
out vec4 fragment;
void main() {
    vec4 texel = texture(atlas, uv);
    fragment = tint * (coverage ? vec4(1.0, 1.0, 1.0, texel.r) : texel);
}
)";

// Both stages get the same head, since stages of different GLSL versions may not link together.
ShaderProgramSource Program(ShaderDialect dialect, const char* name, std::string vertex, std::string fragment) {
    return {name, Head(dialect) + vertex, Head(dialect) + fragment};
}

}  // namespace

ShaderProgramSource MeshShaders(ShaderDialect d) {
    return Program(d, "mesh", std::string(kPlace) + kMeshVertex, std::string(kLighting) + kMeshFragment);
}

ShaderProgramSource ShadowShaders(ShaderDialect d) {
    return Program(d, "shadow", std::string(kPlace) + kShadowVertex, kShadowFragment);
}

// The ground's normal points straight up, so in full shadow it keeps 0.28 + 0.17 = 0.45 of its
// colour, and under a sun directly overhead it gets 1.10. Haze starts 40 units from the eye and
// reaches about 63% at 290. The squares run on unbroken below zero because GLSL's mod is never
// negative here: x = 25, z = -5 gives 2 - 1 = 1, the lighter green.
ShaderProgramSource GroundShaders(ShaderDialect d) {
    return Program(d, "ground", kGroundVertex, std::string(kLighting) + kGroundFragment);
}

// Needs no vertex attributes: vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), which
// covers the screen. Its depth is 1.0, the far plane, so the depth test must let that value
// through for the sky to show. Clouds are left out at ray.y of 0.02 and below, where dividing by
// it would blow up, and fade in above that.
ShaderProgramSource SkyShaders(ShaderDialect d) { return Program(d, "sky", kSkyVertex, kSkyFragment); }

// Pixels count from the bottom left with y upward: on a 1280 by 720 screen (0, 0) becomes (-1, -1)
// and (640, 360) the centre.
ShaderProgramSource OverlayShaders(ShaderDialect d) { return Program(d, "overlay", kOverlayVertex, kOverlayFragment); }

// A program added above joins this list only when it is named here.
std::vector<ShaderProgramSource> AllShaders(ShaderDialect d) {
    return {MeshShaders(d), ShadowShaders(d), GroundShaders(d), SkyShaders(d), OverlayShaders(d)};
}

}  // namespace furrow
