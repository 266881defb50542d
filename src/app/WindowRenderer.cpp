/*
 * Draws the scene as instanced, coloured boxes on a chequered ground, under one fixed sun and a
 * fog that fades into the sky colour. The constructor builds both shader programs, the cube mesh,
 * the ground and the attribute layouts once. Draw then clears to the sky, combines ViewMatrix and
 * PerspectiveMatrix from the main camera, draws the ground, and has CollectBoxes refill the list
 * of boxes that is uploaded as instance data. BoxInstance is therefore both the CPU record and the
 * GPU layout, and its fields must agree with the attribute pointers and the box shader.
 */
#include "app/WindowRenderer.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "platform/presentation/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/Renderers.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

constexpr Color kDefaultSky{0.55f, 0.74f, 0.92f, 1};
// Color's default value stands for "no colour given": a sky or box material that holds exactly
// this value gets the fallback colour instead.
constexpr Color kWhite{};
constexpr float kGroundHalfSize = 5000;

// The sun's light and the fog are the same for boxes and ground so they sit
// in one scene.
constexpr const char* kLighting = R"(
const vec3 toSun = normalize(vec3(0.45, 0.85, -0.3));
uniform vec3 fogColor;
uniform vec3 eye;
vec3 Lit(vec3 albedo, vec3 normal, vec3 world) {
    float sun = max(dot(normal, toSun), 0.0);
    float sky = 0.5 + 0.5 * normal.y;
    vec3 shaded = albedo * (0.30 + 0.15 * sky + 0.60 * sun);
    float fog = clamp((distance(world, eye) - 150.0) / 850.0, 0.0, 1.0);
    return mix(shaded, fogColor, fog);
}
)";

// Locations 0 and 1 come from the shared cube, 2 to 5 from the box instance. A corner is scaled,
// turned and then moved: corner (1, 1, 1) with half extents (2, 1, 3), centre (10, 0, 0) and no
// turn lands at (12, 1, 3). Turn is a rotation only for a unit quaternion. The normal is not
// scaled, because stretching a box along its own axes leaves its face directions unchanged.
constexpr const char* kBoxVertex = R"(#version 330 core
layout(location = 0) in vec3 corner;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 center;
layout(location = 3) in vec3 halfExtents;
layout(location = 4) in vec4 rotation;
layout(location = 5) in vec3 color;
uniform mat4 viewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
out vec3 albedo;
vec3 Turn(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}
void main() {
    worldPosition = center + Turn(rotation, corner * halfExtents);
    worldNormal = Turn(rotation, normal);
    albedo = color;
    gl_Position = viewProjection * vec4(worldPosition, 1.0);
}
)";

// Has no #version line of its own, since FragmentSource puts that and the lighting code in front.
constexpr const char* kBoxFragmentMain = R"(
in vec3 worldPosition;
in vec3 worldNormal;
in vec3 albedo;
out vec4 fragment;
void main() { fragment = vec4(Lit(albedo, normalize(worldNormal), worldPosition), 1.0); }
)";

// The ground's corners are already world positions, so there is no model transform.
constexpr const char* kGroundVertex = R"(#version 330 core
layout(location = 0) in vec3 corner;
uniform mat4 viewProjection;
out vec3 worldPosition;
void main() {
    worldPosition = corner;
    gl_Position = viewProjection * vec4(corner, 1.0);
}
)";

// Ten-metre squares in two close greens, so motion over the ground shows.
constexpr const char* kGroundFragmentMain = R"(
in vec3 worldPosition;
out vec4 fragment;
void main() {
    vec2 square = floor(worldPosition.xz / 10.0);
    float checker = mod(square.x + square.y, 2.0);
    vec3 grass = mix(vec3(0.36, 0.55, 0.26), vec3(0.40, 0.60, 0.29), checker);
    fragment = vec4(Lit(grass, vec3(0.0, 1.0, 0.0), worldPosition), 1.0);
}
)";

// GLSL wants #version ahead of everything else, and Lit must be declared before the main part
// calls it.
std::string FragmentSource(const char* main) { return std::string("#version 330 core\n") + kLighting + main; }

// Corners of the unit cube (-1..1) with face normals, four a face, and the
// two triangles of each face as indices, so shared corners are shaded once.
std::vector<float> CubeVertices() {
    // Face number i owns vertices 4i to 4i + 3, which CubeIndices counts on.
    const std::array<std::array<float, 3>, 6> normals{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    std::vector<float> data;
    for (const auto& n : normals) {
        // Two axes across the face with a x b = the normal, so the triangles wind outward.
        std::array<float, 3> a{}, b{};
        if (n[0] != 0) a = {0, 1, 0}, b = {0, 0, 1};
        if (n[1] != 0) a = {0, 0, 1}, b = {1, 0, 0};
        if (n[2] != 0) a = {1, 0, 0}, b = {0, 1, 0};
        // Just one component is non-zero, so the sum is +1 or -1.
        float sign = n[0] + n[1] + n[2];
        const std::array<std::array<float, 2>, 4> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        for (const auto& c : corners) {
            // Flipping t on the negative faces reverses their winding, so it stays outward. The +x
            // face starts (1, -1, -1), (1, 1, -1), (1, 1, 1), while the -x face starts (-1, -1,
            // 1), (-1, 1, 1), (-1, 1, -1).
            float s = c[0], t = c[1] * sign;
            for (int i = 0; i < 3; ++i) data.push_back(n[i] + a[i] * s + b[i] * t);
            for (int i = 0; i < 3; ++i) data.push_back(n[i]);
        }
    }
    return data;
}

std::vector<uint8_t> CubeIndices() {
    std::vector<uint8_t> indices;
    for (uint8_t face = 0; face < 6; ++face) {
        // Face 2 gives 8, 9, 10 and 8, 10, 11. The highest index is 23, so a byte is enough; Draw
        // names the same index type.
        for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint8_t>(face * 4 + corner));
    }
    return indices;
}

// Splits the hue circle into six sectors, with f the position inside one. In each sector one
// channel is at value, one at the low p, and the third rises (t) or falls (q) between them. Hue
// 0.5, saturation 0.5 and value 0.8 give h = 3, f = 0 and p = 0.4, so the colour is (0.4, 0.8,
// 0.8). Hue must not be negative; 1 wraps round to the same colour as 0.
Color HsvColor(float hue, float saturation, float value) {
    float h = hue * 6;
    float f = h - std::floor(h);
    float p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
    switch (static_cast<int>(h) % 6) {
        case 0: return {value, t, p, 1};
        case 1: return {q, value, p, 1};
        case 2: return {p, value, t, 1};
        case 3: return {p, q, value, 1};
        case 4: return {t, p, value, 1};
        default: return {value, p, q, 1};
    }
}

Vector3 Absolute(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

Color ColorForName(std::string_view name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    // The cast keeps bytes above 127 from being sign-extended, so the hash does not depend on
    // whether char is signed. The multiplication is meant to wrap at 32 bits.
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    float hue = static_cast<float>(hash % 360) / 360.0f;
    // Higher bits than the lowest ones vary the saturation between 0.45 and 0.74, so names with
    // equal hues can still differ.
    float saturation = 0.45f + static_cast<float>((hash >> 9) % 30) / 100.0f;
    return HsvColor(hue, saturation, 0.85f);
}

void CollectBoxes(Engine& engine, std::vector<BoxInstance>& boxes) {
    boxes.clear();
    std::vector<MeshRenderer*> renderers;
    for (SceneObject* root : engine.LoadedRoots()) root->GetComponentsInChildren(renderers);
    for (MeshRenderer* renderer : renderers) {
        if (!renderer->IsActiveAndEnabled()) continue;
        const SceneObject& object = renderer->Object();
        const Transform& transform = object.GetTransform();
        // A mirrored object has a negative scale, and negative half extents could turn the box
        // inside out for face culling.
        Vector3 scale = Absolute(transform.LossyScale());
        BoxInstance box;
        box.rotation = transform.Rotation();
        if (const BoxCollider* collider = object.GetComponent<BoxCollider>()) {
            // The collider's centre is in the object's own space, so it has to go through the
            // whole transform and not just be added to the position.
            box.center = transform.TransformPoint(collider->Center());
            // Size (2, 1, 4) under scale (3, 1, 0.5) gives half extents (3, 0.5, 1).
            box.halfExtents = Vector3::Scale(Absolute(collider->Size()), scale) * 0.5f;
        } else {
            box.center = transform.Position();
            // Without a collider the mesh is taken to be a cube with edges of length 1, so a scale
            // of 4 gives a half extent of 2.
            box.halfExtents = scale * 0.5f;
        }
        Color own = renderer->CurrentMaterial().color;
        box.color = own == kWhite ? ColorForName(object.Name()) : own;
        boxes.push_back(box);
    }
}

Matrix4 ViewMatrix(Vector3 position, Quaternion rotation) {
    // The matrix is a true inverse only for a unit quaternion, so any drift in length is removed
    // first.
    Quaternion turn = rotation.Normalized();
    Vector3 right = turn * Vector3::Right(), up = turn * Vector3::Up(), forward = turn * Vector3::Forward();
    // The eye itself must end up at the origin. An unturned camera at (0, 0, -10) gives moved =
    // (0, 0, 10), and the negated z below puts the world's origin at z = -10, ten units in front
    // of GL's eye.
    Vector3 moved = turn.Inverse() * (-position);
    // The camera's axes are the rows (the inverse rotation); z is negated
    // because GL's eye looks down -z.
    Matrix4 view;
    float* m = view.m;
    // The array is column by column, as GL reads it untransposed: each line here is one column,
    // and the last holds the translation.
    m[0] = right.x, m[1] = up.x, m[2] = -forward.x, m[3] = 0;
    m[4] = right.y, m[5] = up.y, m[6] = -forward.y, m[7] = 0;
    m[8] = right.z, m[9] = up.z, m[10] = -forward.z, m[11] = 0;
    m[12] = moved.x, m[13] = moved.y, m[14] = -moved.z, m[15] = 1;
    return view;
}

// Maps the near plane to depth -1 and the far plane to +1. With near 1 and far 3, m[10] is -2 and
// m[14] is -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1. The two planes must differ,
// and the near distance and the aspect must be above zero.
Matrix4 PerspectiveMatrix(float verticalFovDegrees, float aspect, float nearClip, float farClip) {
    // A field of view of 90 degrees gives f = 1; a narrower one gives a larger f and so magnifies.
    float f = 1.0f / std::tan(verticalFovDegrees * kDegreesToRadians * 0.5f);
    Matrix4 projection;
    float* m = projection.m;
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (farClip + nearClip) / (nearClip - farClip);
    m[11] = -1;
    m[14] = 2 * farClip * nearClip / (nearClip - farClip);
    // Leaves w to m[11] alone, which makes it the distance in front of the eye that GL divides by.
    m[15] = 0;
    return projection;
}

WindowRenderer::WindowRenderer() {
    boxProgram_ = LinkProgram(kBoxVertex, FragmentSource(kBoxFragmentMain).c_str(), "box");
    groundProgram_ = LinkProgram(kGroundVertex, FragmentSource(kGroundFragmentMain).c_str(), "ground");
    // Uniform locations belong to one program, so names that both shaders share are looked up in
    // each.
    boxViewProjection_ = glGetUniformLocation(boxProgram_, "viewProjection");
    boxFog_ = glGetUniformLocation(boxProgram_, "fogColor");
    boxEye_ = glGetUniformLocation(boxProgram_, "eye");
    groundViewProjection_ = glGetUniformLocation(groundProgram_, "viewProjection");
    groundFog_ = glGetUniformLocation(groundProgram_, "fogColor");
    groundEye_ = glGetUniformLocation(groundProgram_, "eye");

    glGenVertexArrays(1, &boxArray_);
    glBindVertexArray(boxArray_);
    std::vector<float> cube = CubeVertices();
    glGenBuffers(1, &cubeBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, cubeBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.size() * sizeof(float)), cube.data(), GL_STATIC_DRAW);
    std::vector<uint8_t> indices = CubeIndices();
    glGenBuffers(1, &cubeIndexBuffer_);
    // The vertex array remembers this binding, so Draw only has to bind the array before an
    // indexed draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cubeIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size()), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    auto instanceAttribute = [](GLuint location, GLint components, size_t offset) {
        glEnableVertexAttribArray(location);
        // Ties the attribute to the instance buffer bound just above, which has no data yet. Draw
        // refills that same buffer object, so these pointers stay valid.
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(BoxInstance),
                              reinterpret_cast<void*>(offset));
        // Advances the attribute once per box instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    };
    instanceAttribute(2, 3, offsetof(BoxInstance, center));
    instanceAttribute(3, 3, offsetof(BoxInstance, halfExtents));
    // The shader reads this as xyz and w, so Quaternion must hold its four floats in that order.
    instanceAttribute(4, 4, offsetof(BoxInstance, rotation));
    // Only red, green and blue are passed on; boxes are drawn opaque.
    instanceAttribute(5, 3, offsetof(BoxInstance, color));

    glGenVertexArrays(1, &groundArray_);
    glBindVertexArray(groundArray_);
    const float h = kGroundHalfSize;
    const float ground[] = {-h, 0, -h, -h, 0, h, h, 0, h, -h, 0, -h, h, 0, h, h, 0, -h};
    glGenBuffers(1, &groundBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, groundBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof ground, ground, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

WindowRenderer::~WindowRenderer() {
    glDeleteBuffers(1, &cubeBuffer_);
    glDeleteBuffers(1, &cubeIndexBuffer_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &groundBuffer_);
    glDeleteVertexArrays(1, &boxArray_);
    glDeleteVertexArrays(1, &groundArray_);
    glDeleteProgram(boxProgram_);
    glDeleteProgram(groundProgram_);
}

void WindowRenderer::Draw(Engine& engine, Vector2 drawableSize) {
    Color sky = kDefaultSky;
    // The sky colour also becomes the fog colour for ground and boxes, so distant things fade into
    // the background.
    if (const Material* material = engine.Module<MaterialLibrary>().Find(MaterialLibrary::kSkyMaterial)) {
        if (material->color != kWhite) sky = material->color;
    }
    glViewport(0, 0, static_cast<GLsizei>(drawableSize.x), static_cast<GLsizei>(drawableSize.y));
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Camera* camera = Camera::Main(engine);
    // The clear comes first, so without a camera the window still shows plain sky. The size check
    // also keeps the aspect ratio below from dividing by zero.
    if (!camera || drawableSize.x <= 0 || drawableSize.y <= 0) return;

    Vector3 eye = camera->ViewPosition();
    Matrix4 viewProjection =
        PerspectiveMatrix(camera->fieldOfView, drawableSize.x / drawableSize.y, camera->nearClip, camera->farClip) *
        ViewMatrix(eye, camera->ViewRotation());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The scene's axes are left-handed and GL's are not: the view's mirror
    // turns outward counter-clockwise faces clockwise on the screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // The ground first and pushed back a little, so boxes resting on it win.
    glUseProgram(groundProgram_);
    glUniformMatrix4fv(groundViewProjection_, 1, GL_FALSE, viewProjection.m);
    glUniform3f(groundFog_, sky.r, sky.g, sky.b);
    glUniform3f(groundEye_, eye.x, eye.y, eye.z);
    // The ground is a single flat sheet, so culling is lifted to show it from either side.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
    glBindVertexArray(groundArray_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // The offset must end here, or the boxes would be pushed back as well and lose their advantage
    // over the ground.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);

    // Collected afresh on each drawn frame, so moved, recoloured or disabled objects show at once;
    // the list's storage is reused.
    CollectBoxes(engine, boxes_);
    if (!boxes_.empty()) {
        glUseProgram(boxProgram_);
        glUniformMatrix4fv(boxViewProjection_, 1, GL_FALSE, viewProjection.m);
        glUniform3f(boxFog_, sky.r, sky.g, sky.b);
        glUniform3f(boxEye_, eye.x, eye.y, eye.z);
        glBindVertexArray(boxArray_);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(boxes_.size() * sizeof(BoxInstance)), boxes_.data(),
                     GL_STREAM_DRAW);
        // Six faces of two triangles make 36 indices. The null pointer is an offset of zero into
        // the index buffer held by the vertex array.
        glDrawElementsInstanced(GL_TRIANGLES, 36, GL_UNSIGNED_BYTE, nullptr, static_cast<GLsizei>(boxes_.size()));
    }
    // Unbinding keeps later buffer calls from altering this array, and depth testing and culling
    // are not left on for whatever is drawn next.
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

}  // namespace furrow
