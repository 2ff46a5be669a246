// The light's depth pass: one depth texture with comparison sampling, one instanced draw
// call per caster mesh, polygon offset against self-shadowing stripes.
#include "engine/render/GlesShadowPass.h"

#include <algorithm>
#include <cstring>

#include "engine/render/GlesShader.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// The model matrix columns are fixed at locations 4 to 7, so the modelSlot given to Render has to
// be 4. Joint indices arrive as floats and are cast to int to index uBones.
const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 11) in vec4 aJoints;
layout(location = 12) in vec4 aWeights;
uniform mat4 uViewProjection;
uniform bool uSkinned;
uniform mat4 uBones[MAX_BONES];
void main() {
  vec4 local = vec4(aPosition, 1.0);
  // Skinned casters bend as the surface pass bends them, so the shadow follows the pose.
  if (uSkinned)
    local = (aWeights.x * uBones[int(aJoints.x)] + aWeights.y * uBones[int(aJoints.y)] +
             aWeights.z * uBones[int(aJoints.z)] + aWeights.w * uBones[int(aJoints.w)]) * local;
  gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * local);
}
)";

const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

}  // namespace

// GL ignores the name 0 in these deletes, so this also holds after a failed or skipped Init. The
// context must still be current.
GlesShadowPass::~GlesShadowPass() {
  glDeleteProgram(program_);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
  glDeleteBuffers(1, &instances_);
}

// Must succeed before Render. The program is linked first, so a failure leaves no framebuffer or
// buffer behind, and the error reads like "shadow shader link failed: ...".
bool GlesShadowPass::Init(std::string& error) {
  program_ = LinkGlesProgram(WithBoneCount(kDepthVertex).c_str(), kDepthFragment, error);
  if (!program_) {
    error = "shadow " + error;
    return false;
  }
  uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  uSkinned_ = glGetUniformLocation(program_, "uSkinned");
  uBones_ = glGetUniformLocation(program_, "uBones");
  glGenFramebuffers(1, &framebuffer_);
  glGenBuffers(1, &instances_);
  return true;
}

int GlesShadowPass::Render(const ShadowView& shadow, const MeshBinder& bind, int instanceFloats, GLuint modelSlot,
                           GLuint instanceSlots) {
  // Storage is rebuilt only on the first call or when the resolution changes; otherwise the
  // texture and its framebuffer setup carry over between frames.
  if (size_ != shadow.resolution || !texture_) {
    if (!texture_) glGenTextures(1, &texture_);
    size_ = shadow.resolution;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparison texture blends four compared texels: soft edges for
    // the price of one tap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    // With no colour attachment, drawing and reading colour are both turned off. This is
    // framebuffer state, so it persists after this block.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  // glClear obeys the depth mask, so with depth writes left off by an earlier draw the clear would
  // do nothing. The clear also runs without casters, which removes the previous shadows.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);

  int calls = 0;
  if (!shadow.casters.empty()) {
    const std::size_t floats = static_cast<std::size_t>(instanceFloats);
    // Instances keep the order of shadow.casters, so batch.first indexes both arrays. Only the 16
    // matrix floats are filled; the rest of each instance stays zero.
    instanceData_.assign(shadow.casters.size() * floats, 0.0f);
    for (std::size_t i = 0; i < shadow.casters.size(); ++i)
      std::memcpy(&instanceData_[i * floats], shadow.casters[i].model.Data(), 16 * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
                 GL_STREAM_DRAW);

    glUseProgram(program_);
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, shadow.viewProjection.Data());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both faces: thin cards and open meshes cast too, and the offset keeps lit faces clear
    // of their own depth.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depth away from the light, by twice the polygon's depth slope plus four of the
    // smallest resolvable depth steps.
    glPolygonOffset(2.0f, 4.0f);
    const GLsizei stride = instanceFloats * static_cast<GLsizei>(sizeof(float));
    // Uniforms keep their value in the program between calls, so this brings it in line with the
    // local flag, which then avoids repeated uploads.
    glUniform1i(uSkinned_, 0);
    bool skinned = false;
    for (const DrawBatch& batch : shadow.batches) {
      const DrawItem& first = shadow.casters[batch.first];
      const MeshBinding m = bind(*first.mesh);
      if (!m.vao || m.indexCount == 0) continue;
      // Without joints in the vertex array or without a pose, the mesh is drawn unskinned. The
      // first item's bones serve the whole batch.
      const bool skin = m.skinned && first.bones && !first.bones->empty();
      if (skin != skinned) glUniform1i(uSkinned_, skin ? 1 : 0);
      skinned = skin;
      if (skin)
        glUniformMatrix4fv(uBones_, static_cast<GLsizei>(std::min(first.bones->size(), Mesh::kMaxBones)), GL_FALSE,
                           first.bones->front().Data());
      glBindVertexArray(m.vao);
      // glVertexAttribPointer records the buffer bound at that moment, so this must come before
      // the loop. The mesh's vertex array keeps these pointers afterwards, so another pass drawing
      // it has to set its own.
      glBindBuffer(GL_ARRAY_BUFFER, instances_);
      // Every per-instance slot points into this pass's buffer, used or not, so none reads
      // past the end of another buffer.
      const std::size_t base = batch.first * floats * sizeof(float);
      // The batch's start goes into the pointers, since the instanced draw counts from instance 0.
      // With 22 floats an instance, a batch starting at caster 3 has its base at byte 264.
      for (GLuint i = 0; i < instanceSlots; ++i) {
        const GLint size = i < 4 ? 4 : 3;
        // Slots 0 to 3 are the four-float matrix columns, later ones hold three floats each: slot
        // 5 starts at float 16 + 3 = 19, byte 76 of the instance.
        const std::size_t offset = i < 4 ? i * 4 : 16 + (i - 4) * 3;
        glVertexAttribPointer(modelSlot + i, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offset * sizeof(float)));
      }
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
      ++calls;
    }
    // Unbinding keeps later element buffer binds from altering the last mesh's vertex array.
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  return calls;
}

}  // namespace engine
