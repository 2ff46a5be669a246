// Compiling and linking the GLES backend's shader programs, shared by its passes.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine {

/// The linked program of a vertex and a fragment shader, or 0 with error set to the driver's log.
GLuint LinkGlesProgram(const char* vertex, const char* fragment, std::string& error);

/// source with every "MAX_BONES" replaced by the size of the shaders' bone array
/// (Mesh::kMaxBones), so shaders and the mesh's cap cannot disagree.
std::string WithBoneCount(const char* source);

}  // namespace engine
