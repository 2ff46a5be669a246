// Shader compile and link with the driver's log as the error.
#include "engine/render/GlesShader.h"

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Failure gives back 0 with the shader object already deleted, so a caller has only its own
// earlier stages to clean up. The log is cut at 1023 characters and stays zero-terminated.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint LinkGlesProgram(const char* vertex, const char* fragment, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader only marks it. The driver frees it along with the program, so from
  // here on both the failure path and the caller have just one object to delete.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader link failed: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

std::string WithBoneCount(const char* source) {
  std::string out = source;
  const std::string key = "MAX_BONES", count = std::to_string(Mesh::kMaxBones);
  // The search resumes after the inserted digits, so replaced text is not scanned again and the
  // loop ends at npos.
  for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + count.size()))
    out.replace(at, key.size(), count);
  return out;
}

}  // namespace engine
