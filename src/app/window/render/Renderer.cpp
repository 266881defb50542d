/*
 * Draws one frame of the 3D scene and builds the view, projection and sun matrices it needs. The
 * constructor links the programs and makes the ground, sky and shadow map objects that stay for
 * the renderer's lifetime. Draw gathers the frame's meshes into draws_, culls and uploads them,
 * fills the shadow map from the sun, then paints meshes, ground and sky from the camera. The
 * shadow pass and the lit programs must get the same sun matrix, or shadows would not line up with
 * what casts them. GL state carries over between passes, so their order matters.
 */
#include "app/window/render/Renderer.h"

#include <cmath>

#include "app/window/gl/Shaders.h"
#include "app/window/render/Culling.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/Material.h"

namespace furrow {

namespace {

constexpr Color kDefaultSky{0.55f, 0.74f, 0.92f, 1};
constexpr Color kWhite{};
constexpr float kGroundHalfSize = 5000;
// Spread over a view 2 * 45 units wide, 1024 texels make each one about 0.09 units across.
constexpr GLsizei kShadowMapSize = 1024;
// The sun's view covers this far around the point the camera looks at.
constexpr float kShadowReach = 45;
// The projection is orthographic, so this distance leaves shadow sizes alone; it only sets how
// much depth lies on either side of the focus.
constexpr float kSunDistance = 150;

GLuint Link(const ShaderProgramSource& source) {
    return LinkProgram(source.vertex.c_str(), source.fragment.c_str(), source.name);
}

// Uniforms go to the program in use, so glUseProgram must come before these setters. A name the
// program lacks gives location -1, which GL ignores.
void SetVector(GLuint program, const char* name, Vector3 v) {
    glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}

void SetColor(GLuint program, const char* name, Color c) {
    glUniform3f(glGetUniformLocation(program, name), c.r, c.g, c.b);
}

void SetMatrix(GLuint program, const char* name, const Matrix4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, m.m);
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// What the lit programs share: the sun, its shadow map and the haze.
void SetLighting(GLuint program, Vector3 toSun, Color horizon, Vector3 eye, const Matrix4& sunViewProjection) {
    SetVector(program, "toSun", toSun);
    SetColor(program, "horizon", horizon);
    SetVector(program, "eye", eye);
    SetMatrix(program, "sunViewProjection", sunViewProjection);
    // Texture unit 0, where Draw binds the shadow map before the lit passes.
    glUniform1i(glGetUniformLocation(program, "shadowMap"), 0);
}

}  // namespace

Matrix4 ViewMatrix(Vector3 position, Quaternion rotation) {
    Quaternion turn = rotation.Normalized();
    Vector3 right = turn * Vector3::Right(), up = turn * Vector3::Up(), forward = turn * Vector3::Forward();
    Vector3 moved = turn.Inverse() * (-position);
    // The camera's axes are the rows (the inverse rotation); z is negated
    // because GL's eye looks down -z.
    Matrix4 view;
    float* m = view.m;
    m[0] = right.x, m[1] = up.x, m[2] = -forward.x, m[3] = 0;
    m[4] = right.y, m[5] = up.y, m[6] = -forward.y, m[7] = 0;
    m[8] = right.z, m[9] = up.z, m[10] = -forward.z, m[11] = 0;
    // Translation sits in the last column, as GL stores matrices. An unturned eye at z = -10 gives
    // moved.z = 10 and m[14] = -10, so the origin lies 10 ahead, down -z.
    m[12] = moved.x, m[13] = moved.y, m[14] = -moved.z, m[15] = 1;
    return view;
}

Matrix4 PerspectiveMatrix(float verticalFovDegrees, float aspect, float nearClip, float farClip) {
    // A 90 degree view gives f = 1. With near 1 and far 3, m[10] = -2 and m[14] = -3: a point at z
    // = -1 gets depth -1 / 1 = -1, one at z = -3 gets 3 / 3 = 1. The divisor is the distance
    // ahead, put in w by m[11].
    float f = 1.0f / std::tan(verticalFovDegrees * kDegreesToRadians * 0.5f);
    Matrix4 projection;
    float* m = projection.m;
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (farClip + nearClip) / (nearClip - farClip);
    m[11] = -1;
    m[14] = 2 * farClip * nearClip / (nearClip - farClip);
    m[15] = 0;
    return projection;
}

Matrix4 OrthographicMatrix(float halfWidth, float halfHeight, float nearClip, float farClip) {
    Matrix4 projection;
    float* m = projection.m;
    m[0] = 1 / halfWidth;
    m[5] = 1 / halfHeight;
    // Depth runs evenly from -1 at near to 1 at far. There is no division by distance, so m[15] is
    // left as a default Matrix4 has it, where the perspective matrix zeroes it.
    m[10] = -2 / (farClip - nearClip);
    m[14] = -(farClip + nearClip) / (farClip - nearClip);
    return projection;
}

Vector3 SunDirection(float skyRotation) {
    // Turning about the up axis keeps the sun's height at about 0.84 for any rotation, so it is
    // never straight overhead or below the horizon.
    return Quaternion::AngleAxis(skyRotation, Vector3::Up()) * Vector3{0.45f, 0.85f, -0.3f}.Normalized();
}

WindowRenderer::WindowRenderer() {
    const ShaderDialect dialect = CurrentDialect();
    meshProgram_ = Link(MeshShaders(dialect));
    shadowProgram_ = Link(ShadowShaders(dialect));
    groundProgram_ = Link(GroundShaders(dialect));
    skyProgram_ = Link(SkyShaders(dialect));

    glGenVertexArrays(1, &groundArray_);
    glBindVertexArray(groundArray_);
    const float h = kGroundHalfSize;
    const float ground[] = {-h, 0, -h, -h, 0, h, h, 0, h, -h, 0, -h, h, 0, h, h, 0, -h};
    glGenBuffers(1, &groundBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, groundBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof ground, ground, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    // No attributes are set up here: the sky's three vertices read no buffer, but a core profile
    // still wants an array bound to draw.
    glGenVertexArrays(1, &skyArray_);
    glBindVertexArray(0);

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling compares a given depth with the stored one instead of returning it; with linear
    // filtering the results of neighbouring texels are blended, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

WindowRenderer::~WindowRenderer() {
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteBuffers(1, &groundBuffer_);
    glDeleteVertexArrays(1, &groundArray_);
    glDeleteVertexArrays(1, &skyArray_);
    for (GLuint program : {meshProgram_, shadowProgram_, groundProgram_, skyProgram_}) glDeleteProgram(program);
}

void WindowRenderer::DrawShadows(const Matrix4& sunViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // thin parts cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the sun, so that lit surfaces don't shadow themselves
    // through rounding.
    glPolygonOffset(2, 4);
    glUseProgram(shadowProgram_);
    SetMatrix(shadowProgram_, "sunViewProjection", sunViewProjection);
    meshes_.Draw(true, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void WindowRenderer::Draw(Engine& engine, Vector2 drawableSize) {
    // The cache is brought up to date first because the walk asks it which groups to leave out.
    // Its instances and the trail strips are added after the walk, which supplies the trail
    // positions.
    patches_.Update(engine, draws_.files);
    CollectMeshes(engine, draws_, [this](const SceneObject& object) { return patches_.Holds(object); });
    patches_.AddTo(draws_);
    trails_.Update(engine.GetTime().time, draws_);
    Color sky = kDefaultSky;
    if (const Material* material = engine.Module<MaterialLibrary>().Find(MaterialLibrary::kSkyMaterial)) {
        // A sky material still at the default colour counts as uncoloured and keeps kDefaultSky.
        if (material->color != kWhite) sky = material->color;
    }
    Color zenith = Mix(sky, {0.2f, 0.4f, 0.8f, 1}, 0.25f), horizon = Mix(sky, {1, 1, 1, 1}, 0.45f);
    glViewport(0, 0, static_cast<GLsizei>(drawableSize.x), static_cast<GLsizei>(drawableSize.y));
    glClearColor(horizon.r, horizon.g, horizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Camera* camera = draws_.camera;
    // The window is already cleared to the horizon colour by now; stopping here also keeps a zero
    // height out of the aspect ratio.
    if (!camera || drawableSize.x <= 0 || drawableSize.y <= 0) return;

    float skyRotation = engine.Settings().skyRotation;
    Vector3 toSun = SunDirection(skyRotation);
    Vector3 eye = camera->ViewPosition();
    Quaternion turn = camera->ViewRotation().Normalized();
    Vector3 forward = turn * Vector3::Forward();
    float aspect = drawableSize.x / drawableSize.y;
    Matrix4 viewProjection =
        PerspectiveMatrix(camera->fieldOfView, aspect, camera->nearClip, camera->farClip) * ViewMatrix(eye, turn);
    // The sun looks down on the ground ahead of the camera.
    Vector3 focus = eye + forward * (kShadowReach * 0.6f);
    // An eye at (0, 10, 0) looking level along +z focuses on (0, 0, 27). The sun stands 150 from
    // there with a depth range of 1 to 300, so the focus falls midway.
    focus.y = 0;
    Matrix4 sunViewProjection = OrthographicMatrix(kShadowReach, kShadowReach, 1, kSunDistance * 2) *
                                ViewMatrix(focus + toSun * kSunDistance, Quaternion::LookRotation(-toSun));

    // Both views are needed: a mesh outside the camera's view can still cast a shadow into it.
    // Culling precedes the upload so that both passes draw from the reduced set.
    DropUnseen(draws_, ViewVolume(viewProjection), ViewVolume(sunViewProjection));
    meshes_.Upload(draws_);
    DrawShadows(sunViewProjection);
    glViewport(0, 0, static_cast<GLsizei>(drawableSize.x), static_cast<GLsizei>(drawableSize.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Set anew each frame, as the sky pass leaves GL_LEQUAL behind.
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The scene's axes are left-handed and GL's are not: the view's mirror
    // turns outward counter-clockwise faces clockwise on the screen.
    glFrontFace(GL_CW);
    glUseProgram(meshProgram_);
    SetMatrix(meshProgram_, "viewProjection", viewProjection);
    SetLighting(meshProgram_, toSun, horizon, eye, sunViewProjection);
    meshes_.Draw(true, true);
    glDisable(GL_CULL_FACE);

    // The ground after the meshes, so that where a field covers it the
    // depth test spares shading it twice; pushed back a little, so what
    // rests on it wins.
    glUseProgram(groundProgram_);
    SetMatrix(groundProgram_, "viewProjection", viewProjection);
    SetLighting(groundProgram_, toSun, horizon, eye, sunViewProjection);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
    glBindVertexArray(groundArray_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // The sky last, at the far plane, so only what nothing covers is shaded.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram_);
    // Scaled like this, forward + right * x + up * y with x and y from -1 to 1 is the ray through
    // a point on the screen. A 90 degree view of aspect 2 gives `right` length 2 and `up` length
    // 1.
    float tanY = std::tan(camera->fieldOfView * kDegreesToRadians * 0.5f);
    SetVector(skyProgram_, "forward", forward);
    SetVector(skyProgram_, "right", turn * Vector3::Right() * (tanY * aspect));
    SetVector(skyProgram_, "up", turn * Vector3::Up() * tanY);
    SetColor(skyProgram_, "zenith", zenith);
    SetColor(skyProgram_, "horizon", horizon);
    SetVector(skyProgram_, "toSun", toSun);
    glUniform1f(glGetUniformLocation(skyProgram_, "turn"), skyRotation * kDegreesToRadians);
    glBindVertexArray(skyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // glClear obeys the depth mask, so leaving it off would keep the next frame's depth clears
    // from working.
    glDepthMask(GL_TRUE);

    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

}  // namespace furrow
