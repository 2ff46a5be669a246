// OpenGL ES 3.0 drawing: shaders, the mesh and texture caches, instanced batches, the sky
// gradient, debug lines and the interface pass over them.
#include "engine/render/GlesBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlesSceneTarget.h"
#include "engine/render/GlesShader.h"
#include "engine/render/GlesShadowPass.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace engine {
namespace {

// The interface: screen pixels to clip space, a texture tinted by the vertex colour.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The alpha is not multiplied into the colour here; the blend function set in DrawUi does that.
const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Attribute slots shared by the surface shader and the mesh vertex arrays.
constexpr GLuint kPosition = 0, kNormal = 1, kColor = 2, kUv = 3, kModel = 4, kNormalMatrix = 8, kJoints = 11,
                 kWeights = 12;
// A 4x4 model matrix, then a 3x3 normal matrix: 25 floats or 100 bytes per instance. DrawBatches
// fills and reads this layout, and the shadow pass gets the same stride.
constexpr int kInstanceFloats = 16 + 9;
// A mesh not drawn for this many frames gives its buffers back.
constexpr std::int64_t kEvictAfterFrames = 600;

// The locations must agree with the slot constants above, since Upload and DrawBatches bind by
// number. Model and normal matrices arrive per instance, one column per slot, while the bones are
// uniforms and so shared by the whole draw. vDepth is the negated view z, which makes it positive
// in front of the camera for the fog and the shadow fade.
const char* kSurfaceVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;
layout(location = 11) in vec4 aJoints;
layout(location = 12) in vec4 aWeights;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out float vDepth;
out vec4 vShadow;
uniform bool uSkinned;
uniform mat4 uBones[MAX_BONES];
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 local = vec4(aPosition, 1.0);
  vec3 normal = aNormal;
  if (uSkinned) {
    // Up to four bones per vertex, blended by weight (Skinning::Apply on the CPU).
    mat4 skin = aWeights.x * uBones[int(aJoints.x)] + aWeights.y * uBones[int(aJoints.y)] +
                aWeights.z * uBones[int(aJoints.z)] + aWeights.w * uBones[int(aJoints.w)];
    local = skin * local;
    normal = mat3(skin) * aNormal;
  }
  vec4 world = model * local;
  vShadow = uShadowMatrix * world;
  vec4 viewPosition = uView * world;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * normal;
  vColor = aColor;
  vUv = aUv;
  vDepth = -viewPosition.z;
  gl_Position = uProjection * viewPosition;
}
)";

// Light comes before fog, so fog hides lit and shadowed surfaces alike. A shadow weakens only the
// sun's part and the ambient light stays. With a fog range of 10 to 50, depth 20 keeps (50 - 20) /
// 40 = 0.75 of the surface colour; the lower limit on span avoids dividing by zero when both ends
// are equal. The small offset taken from the shadow depth keeps a surface from shadowing itself
// through rounding.
const char* kSurfaceFragment = R"(#version 300 es
precision highp float;
uniform vec4 uColor;
uniform bool uLit;
uniform bool uVertexColor;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform bool uFogSky;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform float uScreenHeight;
uniform bool uShadow;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowDistance;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in float vDepth;
in vec4 vShadow;
out vec4 fragColor;
// Share of the sun reaching this point: one filtered comparison tap (the hardware blends four
// compared texels, a soft edge a texel wide; more taps cost software rasterizers a quarter of
// their frame rate), faded out towards the end of the shadow distance.
float SunVisible() {
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float d = p.z - 0.0005;
  float lit = texture(uShadowMap, vec3(p.xy, d));
  float fade = smoothstep(0.8 * uShadowDistance, uShadowDistance, vDepth);
  return mix(1.0, mix(1.0, lit, uShadowStrength), 1.0 - fade);
}
void main() {
  vec4 c = uColor;
  if (uVertexColor) c *= vColor;
  if (uTextured) c *= texture(uTexture, vUv);
  if (uLit) {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    if (uShadow && diffuse > 0.0) diffuse *= SunVisible();
    c.rgb *= uAmbient + uLightColor * diffuse;
  }
  if (uFog) {
    float span = max(uFogRange.y - uFogRange.x, 1e-4);
    float visible = clamp((uFogRange.y - vDepth) / span, 0.0, 1.0);
    vec3 fog = uFogSky ? mix(uSkyBottom, uSkyTop, clamp(gl_FragCoord.y / uScreenHeight, 0.0, 1.0)) : uFogColor;
    c.rgb = mix(fog, c.rgb, visible);
  }
  fragColor = c;
}
)";

// Serves both the sky, whose corners are already in clip space and use an identity matrix, and the
// debug lines, which use projection times view.
const char* kColorVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uMvp;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// The interpolated vertex colour is what spreads the sky's two colours into a gradient.
const char* kColorFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The layout of the vertex buffer that Upload fills. The attribute pointers take their offsets
// from this struct, so a new field also needs its own pointer there.
struct SurfaceVertex {
  float position[3];
  float normal[3];
  std::uint8_t color[4];
  float uv[2];
};

// Kept apart from SurfaceVertex so that rigid meshes carry no joints or weights.
struct SkinVertex {
  std::uint8_t joints[4];
  float weights[4];
};

struct ColorVertex {
  float position[3];
  float color[4];
};

/// The inverse transpose of the model's upper 3x3, which keeps normals perpendicular under
/// non-uniform scales: its columns are the cross products of the model's columns over the
/// determinant.
void NormalMatrix(const Matrix4x4& m, float* out) {
  // These are the model's columns: the images of the local x, y and z axes.
  const Vec3 a{m(0, 0), m(1, 0), m(2, 0)}, b{m(0, 1), m(1, 1), m(2, 1)}, c{m(0, 2), m(1, 2), m(2, 2)};
  const Vec3 bc = Vec3::Cross(b, c), ca = Vec3::Cross(c, a), ab = Vec3::Cross(a, b);
  // The determinant is negative for a mirroring matrix, and dividing by it keeps mirrored normals
  // pointing outwards.
  const float det = Vec3::Dot(a, bc);
  // The limit is absolute: a uniform scale s has determinant s cubed, so scales below about 0.0001
  // also come here. Their normals still point the right way, because the fragment shader
  // normalizes them.
  if (std::fabs(det) < 1e-12f) {
    // Flattened to nothing along an axis: the plain rotation part is the best guess.
    const Vec3 cols[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
      out[i * 3 + 0] = cols[i].x;
      out[i * 3 + 1] = cols[i].y;
      out[i * 3 + 2] = cols[i].z;
    }
    return;
  }
  // For a scale of (2, 1, 1), bc is (1, 0, 0) and det is 2, so the first column becomes (0.5, 0,
  // 0): normals shrink along the axis where the shape stretches.
  const Vec3 cols[3] = {bc / det, ca / det, ab / det};
  // Written column by column, the order in which aNormal0 to aNormal2 read it.
  for (int i = 0; i < 3; ++i) {
    out[i * 3 + 0] = cols[i].x;
    out[i * 3 + 1] = cols[i].y;
    out[i * 3 + 2] = cols[i].z;
  }
}

}  // namespace

// The GL objects, caches and per-frame state behind GlesBackend. GL calls act on the current
// context, so the same context has to be current for Init, for drawing and for destruction.
struct GlesBackend::Impl {
  // The GL copy of one mesh. A vao of 0 marks an entry that has just been added to the map and has
  // no buffers yet.
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLuint skin = 0;  // joints and weights of a skinned mesh
    GLsizei indexCount = 0;
    // The Mesh version last uploaded; a difference from the mesh's own makes Upload send the data
    // again.
    std::uint64_t version = 0;
    // The frame of the last Upload call, whether from the scene or from the shadow pass; Evict
    // measures age from it.
    std::int64_t lastUsed = 0;
  };

  GLuint surface = 0;
  // GL ignores a uniform set at location -1, so a uniform that the linker drops needs no special
  // handling.
  GLint uView = -1, uProjection = -1, uColor = -1, uLit = -1, uVertexColor = -1, uTextured = -1, uTexture = -1,
        uLightDirection = -1, uLightColor = -1, uAmbient = -1, uFog = -1, uFogColor = -1, uFogRange = -1;
  GLint uFogSky = -1, uSkyTop = -1, uSkyBottom = -1, uScreenHeight = -1, uShadowMatrix = -1, uShadow = -1,
        uShadowMap = -1, uShadowStrength = -1, uShadowDistance = -1, uSkinned = -1, uBones = -1;
  GlesShadowPass shadowPass;
  GlesSceneTarget sceneTarget;
  GLuint colorProgram = 0;
  GLint uMvp = -1;
  // Holds the instances of all batches of one view and is refilled by each DrawBatches call.
  GLuint instanceBuffer = 0;
  GLuint colorVao = 0, colorBuffer = 0;

  GLuint uiProgram = 0;
  GLint uUiScreen = -1, uUiTexture = -1;
  GLuint uiVao = 0, uiVertices = 0, uiIndices = 0;
  struct UiTexture {
    GLuint id = 0;
    std::uint64_t revision = 0;
  };
  std::unordered_map<const Texture*, UiTexture> uiTextures;

  // Keyed by the mesh's instance ID. Evict removes entries that have not been used for a while.
  std::unordered_map<int, GpuMesh> meshes;
  // Keyed by the path given in the material. A value of 0 records a failed load.
  std::unordered_map<std::string, GLuint> textures;
  // This and colorVertices are scratch space, kept between calls so their memory is reused.
  std::vector<float> instanceData;
  std::vector<ColorVertex> colorVertices;
  std::int64_t frame = 0;
  int drawCalls = 0;
  // The finished count of the previous frame, so a reader in the middle of a frame does not see a
  // partial number.
  int lastDrawCalls = 0;
  // True until a view or the interface has put something on this frame. DrawUi and EndFrame use it
  // to decide whether they must clear.
  bool firstView = true;
  int width = 0, height = 0;

  // Also runs after an Init that failed halfway: GL ignores the name 0 in these delete calls, so
  // objects never created do no harm.
  ~Impl() {
    for (auto& [id, m] : meshes) Release(m);
    for (auto& [path, t] : textures)
      if (t) glDeleteTextures(1, &t);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &colorBuffer);
    glDeleteVertexArrays(1, &colorVao);
    glDeleteProgram(surface);
    glDeleteProgram(colorProgram);
    for (auto& [texture, t] : uiTextures) glDeleteTextures(1, &t.id);
    glDeleteBuffers(1, &uiVertices);
    glDeleteBuffers(1, &uiIndices);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteProgram(uiProgram);
  }

  // Frees the GL objects but leaves the names in m, so the caller must drop the entry afterwards,
  // as Evict and the destructor do.
  static void Release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
    if (m.skin) glDeleteBuffers(1, &m.skin);
  }

  // On failure returns false with the reason in error. Whatever was created by then stays in the
  // members for the destructor to free.
  bool Init(std::string& error) {
    // The vertex source uses MAX_BONES without defining it, so it has to pass through
    // WithBoneCount before it can compile.
    surface = LinkGlesProgram(WithBoneCount(kSurfaceVertex).c_str(), kSurfaceFragment, error);
    if (!surface) return false;
    colorProgram = LinkGlesProgram(kColorVertex, kColorFragment, error);
    if (!colorProgram) return false;
    uView = glGetUniformLocation(surface, "uView");
    uProjection = glGetUniformLocation(surface, "uProjection");
    uColor = glGetUniformLocation(surface, "uColor");
    uLit = glGetUniformLocation(surface, "uLit");
    uVertexColor = glGetUniformLocation(surface, "uVertexColor");
    uTextured = glGetUniformLocation(surface, "uTextured");
    uTexture = glGetUniformLocation(surface, "uTexture");
    uLightDirection = glGetUniformLocation(surface, "uLightDirection");
    uLightColor = glGetUniformLocation(surface, "uLightColor");
    uAmbient = glGetUniformLocation(surface, "uAmbient");
    uFog = glGetUniformLocation(surface, "uFog");
    uFogColor = glGetUniformLocation(surface, "uFogColor");
    uFogRange = glGetUniformLocation(surface, "uFogRange");
    uMvp = glGetUniformLocation(colorProgram, "uMvp");
    uiProgram = LinkGlesProgram(kUiVertex, kUiFragment, error);
    if (!uiProgram) return false;
    uUiScreen = glGetUniformLocation(uiProgram, "uScreen");
    uUiTexture = glGetUniformLocation(uiProgram, "uTexture");
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVertices);
    glGenBuffers(1, &uiIndices);
    // The vertex array remembers the attribute pointers and the index buffer bound while it is
    // active, so DrawUi only has to bind it again.
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps the bytes 0..255 to 0..1, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    // Unbound here so that later index buffer bindings do not alter this vertex array.
    glBindVertexArray(0);
    uFogSky = glGetUniformLocation(surface, "uFogSky");
    uSkyTop = glGetUniformLocation(surface, "uSkyTop");
    uSkyBottom = glGetUniformLocation(surface, "uSkyBottom");
    uScreenHeight = glGetUniformLocation(surface, "uScreenHeight");
    uShadowMatrix = glGetUniformLocation(surface, "uShadowMatrix");
    uShadow = glGetUniformLocation(surface, "uShadow");
    uShadowMap = glGetUniformLocation(surface, "uShadowMap");
    uShadowStrength = glGetUniformLocation(surface, "uShadowStrength");
    uShadowDistance = glGetUniformLocation(surface, "uShadowDistance");
    uSkinned = glGetUniformLocation(surface, "uSkinned");
    uBones = glGetUniformLocation(surface, "uBones");
    if (!shadowPass.Init(error)) return false;

    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &colorVao);
    glGenBuffers(1, &colorBuffer);
    glBindVertexArray(colorVao);
    glBindBuffer(GL_ARRAY_BUFFER, colorBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, color)));
    glBindVertexArray(0);
    // GL calls report nothing by themselves, so one check at the end covers the whole setup.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
      error = "GL error " + std::to_string(e) + " while setting up the renderer";
      return false;
    }
    return true;
  }

  // Returns the GL copy of a mesh, creating or refreshing it when needed. The pointer leads into
  // the meshes map: adding other meshes leaves it valid, and it ends when Evict erases the entry.
  // The call changes the bound vertex array and array buffer, so callers bind their own
  // afterwards.
  GpuMesh* Upload(const Mesh& mesh) {
    GpuMesh& g = meshes[mesh.GetInstanceID()];
    // Set before the early return; otherwise an unchanged mesh would look unused and be evicted
    // while still being drawn.
    g.lastUsed = frame;
    if (g.vao && g.version == mesh.version()) return &g;
    // Buffer names are made once. Later versions refill the same buffers, which keeps the vertex
    // array's pointers valid.
    const bool fresh = g.vao == 0;
    if (fresh) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vertices);
      glGenBuffers(1, &g.indices);
    }
    std::vector<SurfaceVertex> vertices(mesh.positions().size());
    const auto& positions = mesh.positions();
    const auto& normals = mesh.normals();
    const auto& colors = mesh.colors();
    const auto& uvs = mesh.uvs();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      SurfaceVertex& v = vertices[i];
      v.position[0] = positions[i].x;
      v.position[1] = positions[i].y;
      v.position[2] = positions[i].z;
      // Normals, colours and texture coordinates may be shorter than the positions. Missing ones
      // become straight up, opaque white and (0, 0), and white leaves the material's colour
      // unchanged.
      const Vec3 n = i < normals.size() ? normals[i] : Vec3::Up();
      v.normal[0] = n.x;
      v.normal[1] = n.y;
      v.normal[2] = n.z;
      const Color32 c = i < colors.size() ? colors[i] : Color32{255, 255, 255, 255};
      v.color[0] = c.r;
      v.color[1] = c.g;
      v.color[2] = c.b;
      v.color[3] = c.a;
      const Vec2 uv = i < uvs.size() ? uvs[i] : Vec2{0, 0};
      v.uv[0] = uv.x;
      v.uv[1] = uv.y;
    }
    // A hint to the driver about how often the data will be replaced; it does not change what is
    // drawn.
    const GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SurfaceVertex)), vertices.data(),
                 usage);
    // The binding is stored in the vertex array bound above, which is why drawing can pass a null
    // index pointer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), usage);
    if (fresh) {
      glEnableVertexAttribArray(kPosition);
      glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(SurfaceVertex),
                            reinterpret_cast<const void*>(offsetof(SurfaceVertex, position)));
      glEnableVertexAttribArray(kNormal);
      glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(SurfaceVertex),
                            reinterpret_cast<const void*>(offsetof(SurfaceVertex, normal)));
      glEnableVertexAttribArray(kColor);
      glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SurfaceVertex),
                            reinterpret_cast<const void*>(offsetof(SurfaceVertex, color)));
      glEnableVertexAttribArray(kUv);
      glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(SurfaceVertex),
                            reinterpret_cast<const void*>(offsetof(SurfaceVertex, uv)));
      // Slots 4 to 10 hold the four model columns and three normal columns. A divisor of 1 moves
      // them on once per instance instead of once per vertex. Their pointers are set in
      // DrawBatches, as they depend on the batch.
      for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(kModel + i);
        glVertexAttribDivisor(kModel + i, 1);
      }
    }
    // Runs on each new version, so a mesh may gain or lose its skin after its first upload.
    UploadSkin(mesh, g);
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices().size());
    g.version = mesh.version();
    return &g;
  }

  /// The joints and weights of a skinned mesh in their own buffer; a rigid mesh leaves the
  /// two slots off (the shader does not read them then).
  void UploadSkin(const Mesh& mesh, GpuMesh& g) {
    glBindVertexArray(g.vao);
    if (!mesh.skinned()) {
      // The slots may still be on from an earlier, skinned version of this mesh.
      glDisableVertexAttribArray(kJoints);
      glDisableVertexAttribArray(kWeights);
      glBindVertexArray(0);
      return;
    }
    // Made on first need, so a rigid mesh keeps skin at 0. Release frees it.
    if (!g.skin) glGenBuffers(1, &g.skin);
    const std::vector<BoneWeight>& weights = mesh.boneWeights();
    std::vector<SkinVertex> skin(weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i)
      for (std::size_t k = 0; k < 4; ++k) {
        // Mesh::SetSkin keeps bones below Mesh::kMaxBones, which fits a byte.
        skin[i].joints[k] = static_cast<std::uint8_t>(weights[i].bones[k]);
        skin[i].weights[k] = weights[i].weights[k];
      }
    glBindBuffer(GL_ARRAY_BUFFER, g.skin);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(SkinVertex)), skin.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(kJoints);
    // GL_FALSE keeps the joints as whole numbers: byte 7 arrives as 7.0, which the shader turns
    // back into an index.
    glVertexAttribPointer(kJoints, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(SkinVertex),
                          reinterpret_cast<const void*>(offsetof(SkinVertex, joints)));
    glEnableVertexAttribArray(kWeights);
    glVertexAttribPointer(kWeights, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                          reinterpret_cast<const void*>(offsetof(SkinVertex, weights)));
    glBindVertexArray(0);
  }

  // Loads a material's texture on first use and returns its GL name, or 0 if it could not be
  // loaded.
  GLuint TextureFor(const std::string& path) {
    auto it = textures.find(path);
    if (it != textures.end()) return it->second;
    GLuint id = 0;
    std::string error;
    std::unique_ptr<Texture> image = Texture::LoadFile(Texture::ResolveAssetPath(path), &error);
    if (!image) {
      Log::Warning("Texture \"" + path + "\" not loaded, drawn without it: " + error);
    } else {
      // Images come top row first; texture coordinate v = 0 is the bottom of the picture.
      const std::size_t row = static_cast<std::size_t>(image->width) * 4;
      std::vector<std::uint8_t> flipped(image->pixels.size());
      // Copies whole rows in reverse order: in a picture 4 rows high, row 0 of the result is row 3
      // of the source.
      for (int y = 0; y < image->height; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &image->pixels[static_cast<std::size_t>(image->height - 1 - y) * row], row);
      glGenTextures(1, &id);
      glBindTexture(GL_TEXTURE_2D, id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   flipped.data());
      // The minifying filter below reads the mipmaps; without them the texture would be incomplete
      // and could not be sampled properly.
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      // Repeating lets texture coordinates beyond 0..1 tile the picture.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    // A failed load is stored too, as 0, so the file is not tried again and the warning does not
    // repeat on each frame.
    textures.emplace(path, id);
    return id;
  }

  // The interface's textures are uploaded as they are, first row at v = 0, and again whenever
  // their revision moves on (the glyph atlas gaining glyphs).
  GLuint UiTextureFor(const Texture* texture) {
    // This test comes before the map lookup, so null and empty textures get no entry.
    if (!texture || texture->width <= 0 || texture->height <= 0) return 0;
    UiTexture& t = uiTextures[texture];
    if (t.id && t.revision == texture->revision) return t.id;
    // A new revision keeps the same GL name, and glTexImage2D replaces the whole image, so the
    // size may change as well.
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels.data());
    // No mipmaps are made here, and GL's default minifying filter needs them, so it has to be
    // replaced.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps the filter from mixing in texels from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.revision = texture->revision;
    return t.id;
  }

  // Draws the interface batches in list order without depth, so later ones cover earlier ones.
  // Expects the target framebuffer to be bound already.
  void DrawUi(const UiDrawList& list) {
    if (list.indices.empty() || width <= 0 || height <= 0) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1, whereas the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    // The shader divides positions by this size: on a screen 800 wide, x = 400 becomes 0 in clip
    // space, the middle.
    glUniform2f(uUiScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uUiTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    for (const UiDrawBatch& b : list.batches) {
      if (b.indexCount == 0) continue;
      glBindTexture(GL_TEXTURE_2D, UiTextureFor(b.texture));
      // The last argument is a byte offset into the bound index buffer: firstIndex 6 gives 24.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.firstIndex) * sizeof(std::uint32_t)));
      ++drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
  }

  // Draws whatever colorVertices holds. Depth, blending and culling are left to the caller, which
  // must set them first.
  void DrawColored(GLenum mode, const Matrix4x4& mvp) {
    if (colorVertices.empty()) return;
    glUseProgram(colorProgram);
    glUniformMatrix4fv(uMvp, 1, GL_FALSE, mvp.Data());
    glBindVertexArray(colorVao);
    glBindBuffer(GL_ARRAY_BUFFER, colorBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colorVertices.size() * sizeof(ColorVertex)),
                 colorVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(colorVertices.size()));
    ++drawCalls;
    glBindVertexArray(0);
  }

  void PushColorVertex(Vec3 p, Color c) { colorVertices.push_back({{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}}); }

  void DrawSky(const RenderView& view) {
    colorVertices.clear();
    // Two triangles covering the screen in clip space, bottom colour below, top above.
    const Color top = view.skyTopColor, bottom = view.skyBottomColor;
    PushColorVertex({-1, -1, 0}, bottom);
    PushColorVertex({1, -1, 0}, bottom);
    PushColorVertex({1, 1, 0}, top);
    PushColorVertex({-1, -1, 0}, bottom);
    PushColorVertex({1, 1, 0}, top);
    PushColorVertex({-1, 1, 0}, top);
    // Without depth test or depth writes, the sky covers the old picture yet hides nothing drawn
    // after it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    DrawColored(GL_TRIANGLES, Matrix4x4::Identity());
  }

  void DrawLines(const RenderView& view) {
    colorVertices.clear();
    for (const DebugLine& l : view.lines) {
      PushColorVertex(l.from, l.color);
      PushColorVertex(l.to, l.color);
    }
    // Lines are tested against the scene's depth, so nearer surfaces that wrote depth hide them,
    // but they leave no depth of their own.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawColored(GL_LINES, view.projection * view.view);
  }

  void Clear(const RenderView& view) {
    GLbitfield bits = 0;
    switch (view.clearFlags) {
      case CameraClearFlags::SolidColor:
        glClearColor(view.backgroundColor.r, view.backgroundColor.g, view.backgroundColor.b, view.backgroundColor.a);
        bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        break;
      case CameraClearFlags::SkyGradient:
        // The colour needs no clear, because DrawSky paints over the full screen below.
        bits = GL_DEPTH_BUFFER_BIT;
        break;
      case CameraClearFlags::DepthOnly:
        bits = GL_DEPTH_BUFFER_BIT;
        break;
      case CameraClearFlags::Nothing:
        break;
    }
    // glClear obeys the depth mask, and DrawLines leaves it off, so without this line the depth
    // clear would do nothing after a view with lines.
    glDepthMask(GL_TRUE);
    if (bits) glClear(bits);
    if (view.clearFlags == CameraClearFlags::SkyGradient) DrawSky(view);
  }

  // Draws the view's batches in order. Each batch is a run of view.items that shares the mesh,
  // material and bones of its first item.
  void DrawBatches(const RenderView& view) {
    if (view.batches.empty()) return;
    // All items go up in a single buffer, in item order, so a batch finds its instances from its
    // first index alone.
    instanceData.resize(view.items.size() * kInstanceFloats);
    for (std::size_t i = 0; i < view.items.size(); ++i) {
      float* out = &instanceData[i * kInstanceFloats];
      std::memcpy(out, view.items[i].model.Data(), 16 * sizeof(float));
      NormalMatrix(view.items[i].model, out + 16);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                 GL_STREAM_DRAW);

    glUseProgram(surface);
    glUniformMatrix4fv(uView, 1, GL_FALSE, view.view.Data());
    glUniformMatrix4fv(uProjection, 1, GL_FALSE, view.projection.Data());
    const LightingState& l = view.lighting;
    // With no light the sun's colour becomes zero, and lit materials show only the ambient part.
    const float k = l.hasLight ? l.lightIntensity : 0.0f;
    glUniform3f(uLightDirection, l.lightDirection.x, l.lightDirection.y, l.lightDirection.z);
    glUniform3f(uLightColor, l.lightColor.r * k, l.lightColor.g * k, l.lightColor.b * k);
    glUniform3f(uAmbient, l.ambient.r, l.ambient.g, l.ambient.b);
    glUniform1i(uFog, l.fog ? 1 : 0);
    glUniform3f(uFogColor, l.fogColor.r, l.fogColor.g, l.fogColor.b);
    glUniform2f(uFogRange, l.fogStart, l.fogEnd);
    glUniform1i(uTexture, 0);
    // Sets uniforms of the program in use, so it must follow glUseProgram. It leaves texture unit
    // 1 active, hence the switch back to unit 0 for the material textures.
    SetFogSkyAndShadow(view);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // meshes wind clockwise seen from the front (see Mesh)
    glCullFace(GL_BACK);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Mirrors the uSkinned uniform so that it is sent only on a change. Uniforms keep their value
    // between draws, so both start from a known state for each view.
    bool skinned = false;
    glUniform1i(uSkinned, 0);
    for (const DrawBatch& batch : view.batches) {
      const DrawItem& first = view.items[batch.first];
      // Must come before the vertex array and the instance buffer are bound below, because an
      // upload rebinds both targets.
      GpuMesh* g = Upload(*first.mesh);
      if (g->indexCount == 0) continue;
      // Needs both bone matrices from the item and weights in the mesh. A skinned mesh without
      // bones is drawn in its unposed shape.
      const bool skin = first.bones && !first.bones->empty() && first.mesh->skinned();
      if (skin != skinned) glUniform1i(uSkinned, skin ? 1 : 0);
      skinned = skin;
      // One set of bones serves the whole draw call, so instances in a skinned batch all take the
      // first item's pose. Matrices past kMaxBones are not sent.
      if (skin)
        glUniformMatrix4fv(uBones, static_cast<GLsizei>(std::min(first.bones->size(), Mesh::kMaxBones)), GL_FALSE,
                           first.bones->front().Data());
      const Material& m = *first.material;
      const Color c = m.color;
      glUniform4f(uColor, c.r, c.g, c.b, c.a);
      glUniform1i(uLit, m.lit ? 1 : 0);
      glUniform1i(uVertexColor, m.vertexColors ? 1 : 0);
      const GLuint texture = m.texture.empty() ? 0 : TextureFor(m.texture);
      // A texture that failed to load gives 0, and the surface falls back to its plain colour.
      glUniform1i(uTextured, texture ? 1 : 0);
      glBindTexture(GL_TEXTURE_2D, texture);
      // Transparent surfaces write no depth, so they do not cut out what is drawn behind them
      // later. How they blend over each other follows the batch order.
      if (m.transparent) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      // Dynamic meshes are drawn from both sides, whatever their material says.
      if (m.doubleSided || first.mesh->dynamic)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);

      glBindVertexArray(g->vao);
      // glVertexAttribPointer takes the buffer bound at the time of the call, and Upload may have
      // left another one bound.
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      // GLES 3.0 has no base instance: the per-instance attributes start at the batch instead.
      const std::size_t base = batch.first * kInstanceFloats * sizeof(float);
      // One instance takes 100 bytes, so a batch whose first item is 3 starts at byte 300.
      const GLsizei stride = kInstanceFloats * sizeof(float);
      for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
      // The normal columns follow the 16 model floats, at 64, 76 and 88 bytes into the instance.
      for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(kNormalMatrix + i, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + (16 + i * 3) * sizeof(float)));
      glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
      ++drawCalls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
  }

  /// The shadow pass of a view, before its clear (it has its own framebuffer).
  void DrawShadow(const RenderView& view) {
    if (!view.shadow.enabled) return;
    // The callback lets the shadow pass use the same mesh cache as the scene, so a mesh is
    // uploaded once for both. The 7 covers the per-instance slots from kModel on. The result is
    // added to the frame's draw calls.
    drawCalls += shadowPass.Render(
        view.shadow,
        [this](const Mesh& mesh) {
          GpuMesh* g = Upload(mesh);
          return GlesShadowPass::MeshBinding{g->vao, g->indexCount, mesh.skinned()};
        },
        kInstanceFloats, kModel, 7);
    // The shadow pass draws into its own framebuffer, so the scene's target and full viewport must
    // be restored before the view is cleared.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.framebuffer());
    glViewport(0, 0, width, height);
  }

  void SetFogSkyAndShadow(const RenderView& view) {
    // Fog takes the sky's colours only when this view draws the sky; otherwise it uses the single
    // fog colour.
    glUniform1i(uFogSky, view.lighting.fogSky && view.clearFlags == CameraClearFlags::SkyGradient ? 1 : 0);
    glUniform3f(uSkyTop, view.skyTopColor.r, view.skyTopColor.g, view.skyTopColor.b);
    glUniform3f(uSkyBottom, view.skyBottomColor.r, view.skyBottomColor.g, view.skyBottomColor.b);
    // The shader divides by this height, so it must not be 0.
    glUniform1f(uScreenHeight, static_cast<float>(height > 0 ? height : 1));
    const bool shadow = view.shadow.enabled && shadowPass.texture() != 0;
    glUniform1i(uShadow, shadow ? 1 : 0);
    // Set even without a shadow: GL rejects a draw in which samplers of different types share a
    // unit, and uTexture already uses unit 0.
    glUniform1i(uShadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow ? shadowPass.texture() : 0);
    if (shadow) {
      // The shader compares the result with 0..1 map coordinates, so it needs this matrix and not
      // the plain view projection.
      const Matrix4x4 m = ShadowTextureMatrix(view.shadow.viewProjection);
      glUniformMatrix4fv(uShadowMatrix, 1, GL_FALSE, m.Data());
      glUniform1f(uShadowStrength, view.shadow.strength);
      glUniform1f(uShadowDistance, view.shadow.distance);
    } else {
      glUniformMatrix4fv(uShadowMatrix, 1, GL_FALSE, Matrix4x4::Identity().Data());
    }
  }

  void Evict() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      // A mesh last used in frame 100 is too old from frame 701 on. EndFrame looks only at
      // multiples of 60, so it goes at frame 720.
      if (frame - it->second.lastUsed > kEvictAfterFrames) {
        Release(it->second);
        // Erasing returns the next entry, so the loop advances only in the other branch.
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
  }
};

GlesBackend::GlesBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlesBackend::~GlesBackend() = default;

// Returns null when setup fails, with the reason in error if the caller passed one. Needs a
// current GL context.
std::unique_ptr<GlesBackend> GlesBackend::Create(std::string* error) {
  auto impl = std::make_unique<Impl>();
  std::string reason;
  if (!impl->Init(reason)) {
    if (error) *error = reason;
    return nullptr;
  }
  return std::unique_ptr<GlesBackend>(new GlesBackend(std::move(impl)));
}

// Starts a frame and must come before its DrawView and DrawUi calls: it resets the draw count and
// firstView, and records the size that the viewport and the interface use.
void GlesBackend::BeginFrame(int width, int height) {
  Impl& s = *impl_;
  ++s.frame;
  s.drawCalls = 0;
  s.firstView = true;
  s.width = width;
  s.height = height;
  glViewport(0, 0, width, height);
  s.sceneTarget.BeginFrame(width, height);
}

void GlesBackend::DrawView(const RenderView& view) {
  Impl& s = *impl_;
  // Later views of the frame draw into the same target, over the earlier ones.
  if (s.firstView) s.sceneTarget.BindForViews();
  s.DrawShadow(view);
  s.Clear(view);
  s.DrawBatches(view);
  if (!view.lines.empty()) s.DrawLines(view);
  // From here on, neither DrawUi nor EndFrame will clear away what the views drew.
  s.firstView = false;
}

void GlesBackend::DrawUi(const UiDrawList& list) {
  Impl& s = *impl_;
  // The interface is drawn over the resolved views, at one sample a pixel: its edges come
  // smooth from its textures.
  s.sceneTarget.Resolve();
  // Nothing else drew this frame: clear first, so the interface is not laid over leftovers.
  if (s.firstView && !list.Empty()) {
    glClearColor(0, 0, 0, 1);
    // The depth mask must be on for the depth part of the clear to take effect.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.firstView = false;
  }
  s.DrawUi(list);
}

void GlesBackend::EndFrame() {
  Impl& s = *impl_;
  // Covers frames in which DrawUi was not called, whose views would otherwise remain unresolved.
  s.sceneTarget.Resolve();
  // A frame with no camera still shows something defined rather than the last frame's leftovers.
  if (s.firstView) {
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Looking once in 60 frames is enough, as entries live for hundreds of frames.
  if (s.frame % 60 == 0) s.Evict();
  s.lastDrawCalls = s.drawCalls;
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    // Only the first error is logged, so a fault that returns on each frame does not flood the
    // log. The flag is static and therefore shared by all backends.
    static bool reported = false;
    if (!reported) Log::Error("GL error " + std::to_string(e) + " while drawing a frame");
    reported = true;
  }
}

int GlesBackend::LastFrameDrawCalls() const { return impl_->lastDrawCalls; }

void GlesBackend::SetSceneSamples(int samples) { impl_->sceneTarget.SetSamples(samples); }

int GlesBackend::SceneSamples() const { return impl_->sceneTarget.samples(); }

// Counts meshes not drawn lately as well, until Evict drops them.
std::size_t GlesBackend::CachedMeshCount() const { return impl_->meshes.size(); }

}  // namespace engine
