// Registration of the render module's component and definition-asset types by the names
// content files use.
#pragma once

namespace engine {

/// Registers by name: Camera, Light, RenderSettings, MeshFilter, MeshRenderer,
/// SkinnedMeshRenderer, TrailRenderer, ParticleSystem, ParticleSystemRenderer (components) and
/// Material, Mesh, SortingLayerTable (definition assets). Safe to call more than once.
void RegisterRenderTypes();

}  // namespace engine
