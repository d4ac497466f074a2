#include "engine/render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/texture_cache.h"

namespace dovo {
namespace {

// The lit shaders come in variants (shadows, fog, textured, cut out), so software GL never pays
// for what a draw does not use: it runs both sides of every branch. Only a cut-out variant
// discards fragments: a shader that may discard keeps the rasterizer from testing and writing
// depth before shading, and opaque geometry drawn near to far then costs its hidden pixels too.
// The light is worked out per vertex: exact on flat faces, and on the round meshes' many
// vertices the same to the eye, for a fraction of the fragments' work. With shadows (the
// highest level) only the shadow's share of the sunlight is per pixel, where its edge falls.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aUvTransform;
layout(location = 12) in vec2 aFlags;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
uniform vec3 uEye;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
#if FOG
out vec3 vFromEye;
#endif
#if TEXTURED
out vec2 vUv;
#endif
#if SHADOWS
out vec3 vAmbient;
out vec4 vSun;
out vec4 vShadowPosition;
#endif
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vec3 normal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    bool unlit = aFlags.y > 0.5;
#if FOG
    // Linear across a triangle, so the fragments get their exact offset from the eye; unlit
    // surfaces take no fog.
    vFromEye = unlit ? vec3(0.0) : world.xyz - uEye;
#endif
#if TEXTURED
    vUv = aUv * aUvTransform.xy + aUvTransform.zw;
#endif
#if SHADOWS
    // The light per vertex, as without shadows; only the shadow's share is per pixel. Unlit
    // surfaces take their colour as it is; the sunlight's fourth value says whether the
    // surface receives shadows.
    vColor = aColor;
    vAmbient = unlit ? vec3(1.0) : uAmbient * (0.8 + 0.2 * normal.y);
    vec3 sun = unlit ? vec3(0.0) : uLightColor * max(dot(normal, uToLight), 0.0);
    vSun = vec4(sun, aFlags.x > 0.5 ? 1.0 : -1.0);
    // Sampling the shadow map a little off the surface keeps lit faces free of acne.
    vShadowPosition = uLightViewProjection * vec4(world.xyz + normal * uNormalOffset, 1.0);
#else
    // Sky-lit from above, a little darker from below.
    vec3 light = uAmbient * (0.8 + 0.2 * normal.y) +
                 uLightColor * max(dot(normal, uToLight), 0.0);
    vColor = vec4(unlit ? aColor.rgb : aColor.rgb * light, aColor.a);
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uAlphaCutoff;
in vec4 vColor;
#if FOG
in vec3 vFromEye;
#endif
#if TEXTURED
in vec2 vUv;
#endif
#if SHADOWS
in vec3 vAmbient;
in vec4 vSun;
in vec4 vShadowPosition;
#endif
out vec4 fragColor;

#if SHADOWS
float Lit() {
    vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One tap: the map's linear filter compares the four nearest texels and blends them. Four
    // taps half a texel apart were softer by a texel and cost software GL a sixth of the frame.
    return texture(uShadowMap, vec3(p.xy, p.z - 0.0005));
}
#endif

void main() {
#if TEXTURED
    vec4 albedo = texture(uTexture, vUv) * vColor;
#else
    vec4 albedo = vColor;
#endif
#if CUTOUT
    if (albedo.a < uAlphaCutoff) discard;
#endif
    vec3 color = albedo.rgb;
#if SHADOWS
    float shade = vSun.w > 0.0 && vSun.rgb != vec3(0.0) ? Lit() : 1.0;
    color = albedo.rgb * (vAmbient + vSun.rgb * shade);
#endif
#if FOG
    float f = uFogDensity * uFogDensity * dot(vFromEye, vFromEye);
    color = mix(uFogColor, color, exp(-f));
#endif
    fragColor = vec4(color, albedo.a);
}
)";

// Uses the attribute locations of kLitVertex for the position and model matrix, so the same meshes
// and instance buffer feed the depth pass unchanged.
const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

// Empty because the rasterizer writes the depth itself and the shadow framebuffer has no colour
// attachment.
const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Builds a quad that faces the camera: the corner, from -0.5 to 0.5, is turned by the rotation and
// laid out along the camera's right and up axes, so the size is the quad's full edge length. The
// texture coordinates come from the corner before it is turned, so the image turns with the quad.
const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    float c = cos(aRotation), s = sin(aRotation);
    vec2 corner = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
    vec3 world = aCentreSize.xyz + (uRight * corner.x + uUp * corner.y) * aCentreSize.w;
    vUv = aCorner + 0.5;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The attribute offsets in Init and the order of the values in DrawParticles both rely on this
// layout; change all three together.
constexpr std::size_t kParticleFloats = 9;  // centre xyz, size, rgba, rotation

// glUniform calls act on the program in use, so `program` must already be current. A name that the
// shader variant does not use gives location -1, which GL silently ignores; that lets one list of
// uniforms serve every variant.
void SetMatrix(GLuint program, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec3(GLuint program, const char* name, const Vec3& v) {
    glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}
Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Whether a caster's bounding sphere reaches into the light's box (x and y of its ortho view;
// along the light everything up to the box counts).
bool InLightBox(const MeshDraw& draw, const Mat4& lightViewProj) {
    // The sphere is taken to sit at the model's origin. An ortho projection leaves w at 1, so no
    // divide is needed.
    const Vec4 c = lightViewProj * Vec4(Vec3(draw.model[3]), 1);
    // The length of a matrix row's linear part is the number of clip units per metre on that axis.
    // In a box reaching 30 m each way it is 1/30, so a 3 m radius widens the limit from 1 to 1.1.
    const float rx = draw.radius * glm::length(Vec3(lightViewProj[0][0], lightViewProj[1][0],
                                                    lightViewProj[2][0]));
    const float ry = draw.radius * glm::length(Vec3(lightViewProj[0][1], lightViewProj[1][1],
                                                    lightViewProj[2][1]));
    return std::abs(c.x) <= 1 + rx && std::abs(c.y) <= 1 + ry;
}

// The light's box: its centre this share of the shadow distance ahead of the eye, its half
// width this share, its depth along the light this many half widths, centred.
constexpr float kShadowBoxAhead = 0.5f, kShadowBoxRadius = 0.6f, kShadowBoxDepth = 4;

// Round meshes whose bounding radius spans fewer pixels than this are drawn with
// kCoarseSegments around: their outline then strays from the full mesh's by under a pixel.
constexpr float kCoarseBelowPixels = 12;
constexpr int kCoarseSegments = 8;

// The opaque draws go to the driver in this many pieces (see DrawBatches). Measured on the
// real scene with 8 rasterizer threads: about a quarter more frames a second than one piece;
// two gained less, five no more.
constexpr std::size_t kOpaquePieces = 4;

// Opaque batches split by distance from the camera, so that the near ones go first and hide
// what lies behind them: a band's far edge is twice its near edge, from 16 m.
int DistanceBand(float depth) {
    // Depth 20 gives band 1 and depth 100 gives band 3; everything past 512 m shares band 6, and
    // depths behind the camera fall into band 0. The cap also keeps these bands below the 8 that
    // Draw gives to cut-out batches.
    int band = 0;
    for (float edge = 16; depth > edge && band < 6; edge *= 2) ++band;
    return band;
}

// Packs a draw into the layout that the vertex shaders read. On false `out` is left unfilled and
// the caller must skip the draw. The material is dereferenced unchecked, as Draw has already
// dropped meshes without one.
bool MakeInstance(const MeshDraw& draw, MeshInstance& out) {
    const glm::mat3 linear(draw.model);
    // An object scaled to nothing (the game hides things that way) has no picture.
    if (std::abs(glm::determinant(linear)) < 1e-12f) return false;
    // The inverse transpose keeps normals perpendicular under uneven scaling: with scale (2, 1, 1)
    // the normal (1, 1, 0) becomes (0.5, 1, 0), and the shader then normalizes it. It needs the
    // non-zero determinant checked above.
    const glm::mat3 normal = glm::inverseTranspose(linear);
    std::copy_n(glm::value_ptr(draw.model), 16, out.model);
    std::copy_n(glm::value_ptr(normal), 9, out.normal);
    const Material& m = *draw.material;
    const float color[4] = {m.color.r, m.color.g, m.color.b, m.color.a};
    std::copy_n(color, 4, out.color);
    const float uv[4] = {m.tiling.x, m.tiling.y, m.offset.x, m.offset.y};
    std::copy_n(uv, 4, out.uv);
    // The shaders read these as aFlags.x and aFlags.y and compare them with 0.5.
    out.flags[0] = draw.receiveShadows ? 1.0f : 0.0f;
    out.flags[1] = m.unlit ? 1.0f : 0.0f;
    return true;
}

}  // namespace

// When Init fails, the half-built pass is destroyed here, and its destructor frees whatever was
// already made.
std::unique_ptr<ScenePass> ScenePass::Create(std::string& error) {
    auto pass = std::make_unique<ScenePass>(Key{});
    if (!pass->Init(error)) return nullptr;
    return pass;
}

// Builds only the depth and particle programs. The lit variants are compiled by LitProgram when
// first drawn, so an error in one of them shows up there and not as a failed Init.
bool ScenePass::Init(std::string& error) {
    depthProgram_ = gl::BuildProgram(kDepthVertex, kDepthFragment, error);
    if (!depthProgram_) return false;
    particleProgram_ = gl::BuildProgram(kParticleVertex, gl::kTintedTextureFragment, error);
    if (!particleProgram_) return false;
    // The enum value is the array index, which DrawBatches and DrawShadowMap use to look the mesh
    // up again.
    for (int i = 0; i < kPrimitiveMeshCount; ++i) {
        meshes_[i] = std::make_unique<GpuMesh>(BuildPrimitiveMesh(static_cast<PrimitiveMesh>(i)));
        coarseMeshes_[i] = std::make_unique<GpuMesh>(
            BuildPrimitiveMesh(static_cast<PrimitiveMesh>(i), kCoarseSegments));
    }
    glGenBuffers(1, &instanceBuffer_);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleQuad_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                             -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    // glVertexAttribPointer records the buffer bound at the time of the call, so each buffer has
    // to be bound before its own attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // 36 bytes per particle: centre and size at 0, colour at 16, rotation at 32.
    constexpr GLsizei stride = kParticleFloats * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(8 * sizeof(float)));
    // Attributes 1 to 3 advance once per particle, while the corner in attribute 0 advances per
    // vertex.
    for (GLuint a = 1; a <= 3; ++a) glVertexAttribDivisor(a, 1);
    glBindVertexArray(0);
    return gl::CheckErrors("scene pass setup");
}

// Makes GL calls, so the context must still be current when the pass is destroyed.
ScenePass::~ScenePass() {
    for (auto& m : meshes_) m.reset();
    for (auto& m : coarseMeshes_) m.reset();
    for (GLuint program : litPrograms_) glDeleteProgram(program);
    glDeleteProgram(depthProgram_);
    glDeleteProgram(particleProgram_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleQuad_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
}

GLuint ScenePass::LitProgram(int variant) {
    if (litPrograms_[variant] || litFailed_[variant]) return litPrograms_[variant];
    auto flag = [variant](const char* name, int bit) {
        return std::string("#define ") + name + ((variant & bit) ? " 1\n" : " 0\n");
    };
    const std::string defines = "#version 300 es\n" + flag("SHADOWS", kShadows) +
                                flag("FOG", kFog) + flag("TEXTURED", kTextured) +
                                flag("CUTOUT", kCutOut);
    std::string error;
    litPrograms_[variant] =
        gl::BuildProgram((defines + kLitVertex).c_str(), (defines + kLitFragment).c_str(), error);
    if (!litPrograms_[variant]) {
        litFailed_[variant] = true;
        LogError("RENDER: lit shader " + std::to_string(variant) + " not built: " + error);
    }
    return litPrograms_[variant];
}

void ScenePass::SetLitUniforms(GLuint lit, const SceneView& view, const QualityProfile& quality,
                               bool shadows, const Mat4& lightViewProj) {
    SetMatrix(lit, "uViewProjection", view.projection * view.view);
    SetMatrix(lit, "uLightViewProjection", lightViewProj);
    const float texelWorld =
        shadows ? 2 * quality.shadowDistance * kShadowBoxRadius / quality.shadowMapSize : 0;
    glUniform1f(glGetUniformLocation(lit, "uNormalOffset"), texelWorld * 1.5f);
    SetVec3(lit, "uToLight", view.hasLight ? -glm::normalize(view.lightDirection) : kUp);
    SetVec3(lit, "uLightColor",
            view.hasLight ? Rgb(view.lightColor) * view.lightIntensity : Vec3(0));
    SetVec3(lit, "uAmbient", Rgb(view.ambient));
    SetVec3(lit, "uEye", view.eye);
    SetVec3(lit, "uFogColor", Rgb(view.fogColor));
    glUniform1f(glGetUniformLocation(lit, "uFogDensity"), view.fogDensity);
    glUniform1f(glGetUniformLocation(lit, "uAlphaCutoff"), 0.5f);
    glUniform1i(glGetUniformLocation(lit, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(lit, "uShadowMap"), 1);
}

void ScenePass::DrawBatches(const std::vector<Batch>& batches, const SceneView& view,
                            const QualityProfile& quality, bool shadows, const Mat4& lightViewProj,
                            std::size_t pieces) {
    int used = -1;
    GLuint program = 0;
    bool set[kVariants] = {};
    for (const Batch& b : batches) {
        if (b.variant != used) {
            used = b.variant;
            program = LitProgram(b.variant);
            if (program) glUseProgram(program);
            if (program && !set[b.variant]) {
                SetLitUniforms(program, view, quality, shadows, lightViewProj);
                set[b.variant] = true;
            }
        }
        if (!program) continue;
        // A software rasterizer starts on what it has been handed only at a flush, and our
        // thread hands it nothing while it waits at the frame's end: handed over in pieces, its
        // threads fill the next piece's tiles while this thread sets up the next draws.
        const std::size_t i = static_cast<std::size_t>(&b - batches.data());
        if (pieces > 1 && i > 0 && i * pieces / batches.size() != (i - 1) * pieces / batches.size())
            glFlush();
        glBindTexture(GL_TEXTURE_2D, b.texture);
        (b.coarse ? coarseMeshes_ : meshes_)[static_cast<int>(b.mesh)]->Draw(instanceBuffer_,
                                                                             b.first, b.count);
        stats_.meshesDrawn += b.count;
        ++stats_.drawCalls;
    }
}

// Allocates the map again only when the size changes. When it does so it leaves the shadow
// framebuffer bound, so callers cannot count on their own binding afterwards.
void ScenePass::EnsureShadowMap(int size) {
    if (shadowSize_ == size) return;
    if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
    if (!shadowFramebuffer_) glGenFramebuffers(1, &shadowFramebuffer_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of a comparison, which sampler2DShadow needs and without
    // which OpenGL ES 3 does not allow linear filtering of this depth format. LEQUAL gives 1 where
    // the point is no farther from the light than the stored depth, meaning lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    // The framebuffer holds depth alone, so colour output and reads are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize_ = size;
}

float ScenePass::ShadowReach(const QualityProfile& quality) {
    const float radius = quality.shadowDistance * kShadowBoxRadius;
    const float halfDepth = radius * kShadowBoxDepth / 2;
    // The box's farthest corner from the eye, and a texel of the snapping to spare.
    return quality.shadowDistance * kShadowBoxAhead +
           std::sqrt(2 * radius * radius + halfDepth * halfDepth) +
           2 * radius / static_cast<float>(std::max(quality.shadowMapSize, 1));
}

Mat4 ScenePass::FitShadow(const SceneView& view, const QualityProfile& quality) const {
    // A light-aligned box around the part of the view nearest the camera; its centre moves in
    // whole texels so shadow edges do not crawl as the camera moves.
    const float radius = quality.shadowDistance * kShadowBoxRadius;
    const Vec3 centre =
        view.eye + glm::normalize(view.forward) * (quality.shadowDistance * kShadowBoxAhead);
    const Vec3 dir = glm::normalize(view.lightDirection);
    const Vec3 up = std::abs(dir.y) > 0.99f ? kForward : kUp;
    Mat4 lightView = glm::lookAtLH(centre - dir * radius * (kShadowBoxDepth / 2), centre, up);
    const float texel = 2 * radius / static_cast<float>(quality.shadowMapSize);
    const Vec3 c = Vec3(lightView * Vec4(centre, 1));
    const Vec3 snapped{std::floor(c.x / texel) * texel, std::floor(c.y / texel) * texel, c.z};
    lightView = glm::translate(Mat4(1), Vec3(snapped.x - c.x, snapped.y - c.y, 0)) * lightView;
    const Mat4 projection =
        glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * kShadowBoxDepth);
    return projection * lightView;
}

// Needs the instance buffer uploaded and casters_ filled. Leaves its own framebuffer and viewport
// set; Draw switches back to the target afterwards.
void ScenePass::DrawShadowMap(const SceneView&, const QualityProfile& quality,
                              const Mat4& lightViewProj) {
    EnsureShadowMap(quality.shadowMapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProgram_);
    SetMatrix(depthProgram_, "uLightViewProjection", lightViewProj);
    // Back faces only: the ground (one-sided) costs nothing here, and the depth stored is that
    // of the far side of each caster, which keeps its lit side free of acne.
    glCullFace(GL_FRONT);
    // Pushes the stored depth a little farther from the light, more so on steep faces, so that
    // rounding does not make a surface shadow itself.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    for (const Batch& b : casters_) {
        meshes_[static_cast<int>(b.mesh)]->Draw(instanceBuffer_, b.first, b.count);
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
}

void ScenePass::Draw(const SceneView& view, const QualityProfile& quality, int width, int height,
                     TextureCache& textures) {
    stats_ = {};
    textures.SetBlendMipmaps(quality.blendMipmaps);
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);

    const bool shadows = quality.shadows && view.hasLight && view.lightShadows && view.hasCamera;
    const Mat4 lightViewProj = shadows ? FitShadow(view, quality) : Mat4(1);
    SortMeshes(view, height, textures, shadows, lightViewProj);
    FillBatches();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // meshes are wound clockwise seen from outside
    glDisable(GL_BLEND);

    if (shadows) DrawShadowMap(view, quality, lightViewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!view.hasCamera) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        return;
    }

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture_ : 0);
    glActiveTexture(GL_TEXTURE0);
    DrawBatches(opaque_, view, quality, shadows, lightViewProj, kOpaquePieces);
    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        DrawBatches(transparent_, view, quality, shadows, lightViewProj, 1);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    DrawParticles(view, textures);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void ScenePass::SortMeshes(const SceneView& view, int height, TextureCache& textures, bool shadows,
                           const Mat4& lightViewProj) {
    solid_.clear();
    seeThrough_.clear();
    casting_.clear();
    const bool fog = view.fog && view.fogDensity > 0;
    const int frameVariant = (shadows ? kShadows : 0) | (fog ? kFog : 0);
    // Pixels across half the picture's height per metre of radius at one metre's depth.
    const float pixelsPerRadius = view.projection[1][1] * static_cast<float>(height) * 0.5f;
    for (const MeshDraw& d : view.meshes) {
        if (!d.material) continue;
        const GLuint texture = textures.Named(d.material->texture);
        const bool transparent = d.material->transparent();
        if (d.inView) {
            int variant = frameVariant;
            if (texture != textures.white()) variant |= kTextured;
            if (!transparent && textures.CutsOut(texture)) variant |= kCutOut;
            // Cut-out batches go after the others: the depth the others write spares them.
            const int band = (variant & kCutOut) ? 8 : DistanceBand(d.viewDepth);
            const bool coarse = d.radius * pixelsPerRadius <
                                kCoarseBelowPixels * std::max(d.viewDepth, view.nearPlane);
            (transparent ? seeThrough_ : solid_).push_back({&d, texture, variant, band, coarse});
        }
        if (shadows && d.castShadows && !transparent && InLightBox(d, lightViewProj))
            casting_.push_back({&d, texture, 0, 0, false});
    }
    std::sort(solid_.begin(), solid_.end(), [](const Item& a, const Item& b) {
        return std::tie(a.band, a.variant, a.draw->mesh, a.coarse, a.texture, a.draw->viewDepth) <
               std::tie(b.band, b.variant, b.draw->mesh, b.coarse, b.texture, b.draw->viewDepth);
    });
    std::stable_sort(casting_.begin(), casting_.end(),
                     [](const Item& a, const Item& b) { return a.draw->mesh < b.draw->mesh; });
    std::stable_sort(seeThrough_.begin(), seeThrough_.end(), [](const Item& a, const Item& b) {
        return a.draw->viewDepth > b.draw->viewDepth;  // far first
    });
    // The depth pass reads positions only: one batch per mesh, whatever the texture.
    for (Item& item : casting_) item.texture = 0;
    stats_.shadowCasters = static_cast<int>(casting_.size());
}

void ScenePass::FillBatches() {
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    casters_.clear();
    AppendBatches(solid_, opaque_, true);
    AppendBatches(seeThrough_, transparent_, false);
    AppendBatches(casting_, casters_, true);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                 instances_.data(), GL_STREAM_DRAW);
}

void ScenePass::AppendBatches(const std::vector<Item>& items, std::vector<Batch>& batches,
                              bool merge) {
    const Item* last = nullptr;
    for (const Item& item : items) {
        MeshInstance instance;
        if (!MakeInstance(*item.draw, instance)) continue;
        const bool same = merge && last && last->band == item.band &&
                          last->variant == item.variant && last->draw->mesh == item.draw->mesh &&
                          last->coarse == item.coarse && last->texture == item.texture;
        if (same)
            ++batches.back().count;
        else
            batches.push_back(
                {item.draw->mesh, item.texture, item.variant, item.coarse, instances_.size(), 1});
        instances_.push_back(instance);
        last = &item;
    }
}

void ScenePass::DrawParticles(const SceneView& view, TextureCache& textures) {
    if (view.particles.empty()) return;
    // Far particles first, so the blend of overlapping ones reads right.
    std::vector<const ParticleDraw*> order;
    order.reserve(view.particles.size());
    for (const auto& p : view.particles) order.push_back(&p);
    // Distance along the view direction. Only the order matters, so the scale of `forward` does
    // not.
    auto depth = [&](const ParticleDraw* p) {
        return glm::dot(p->position - view.eye, view.forward);
    };
    std::sort(order.begin(), order.end(), [&](auto* a, auto* b) { return depth(a) > depth(b); });
    particleData_.clear();
    for (const ParticleDraw* p : order) {
        const float values[kParticleFloats] = {
            p->position.x, p->position.y, p->position.z,
            p->size,       p->color.r,    p->color.g,
            p->color.b,    p->color.a,    glm::radians(p->rotation)};
        particleData_.insert(particleData_.end(), values, values + kParticleFloats);
    }
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)),
                 particleData_.data(), GL_STREAM_DRAW);
    glUseProgram(particleProgram_);
    SetMatrix(particleProgram_, "uViewProjection", view.projection * view.view);
    // The rows of the view matrix's rotation are the camera's axes in world space. glm stores
    // columns, so a row is gathered by stepping the first index.
    SetVec3(particleProgram_, "uRight", Vec3(view.view[0][0], view.view[1][0], view.view[2][0]));
    SetVec3(particleProgram_, "uUp", Vec3(view.view[0][1], view.view[1][1], view.view[2][1]));
    glUniform1i(glGetUniformLocation(particleProgram_, "uTexture"), 0);
    glBindTexture(GL_TEXTURE_2D, textures.Named("particle"));
    // The quad's corners run counter-clockwise while Draw makes clockwise the front, so culling
    // would remove the particles.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleVao_);
    // All particles share one texture and program, so a single draw covers them; instances blend
    // in buffer order, which keeps the far-first sorting.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(order.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    stats_.particles = static_cast<int>(order.size());
    ++stats_.drawCalls;
}

}  // namespace dovo
