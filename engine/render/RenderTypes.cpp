// The render module's registered types: the names content files give them in "$type",
// registered once however often the function is called.
#include "engine/render/RenderTypes.h"

#include "engine/assets/FieldLimits.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OcclusionFade.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RegisterRenderTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::Register<Camera>("Camera");
  TypeRegistry::Register<Light>("Light");
  TypeRegistry::Register<RenderSettings>("RenderSettings");
  TypeRegistry::Register<OcclusionFade>("OcclusionFade");
  TypeRegistry::Register<MeshFilter>("MeshFilter");
  TypeRegistry::Register<MeshRenderer>("MeshRenderer");
  TypeRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  TypeRegistry::Register<TrailRenderer>("TrailRenderer");
  TypeRegistry::Register<ParticleSystem>("ParticleSystem");
  TypeRegistry::Register<ParticleSystemRenderer>("ParticleSystemRenderer");
  TypeRegistry::Register<Material>("Material");
  TypeRegistry::Register<Mesh>("Mesh");
  TypeRegistry::Register<SortingLayerTable>("SortingLayerTable");
  // Ranges of the counts content sets (see docs/content.md, content limits).
  FieldLimits::Set(TypeOf<ParticleSystem>(), "maxParticles", 0, 100000);
  FieldLimits::Set(TypeOf<ParticleSystem>(), "count", 0, 100000);
}

}  // namespace engine
