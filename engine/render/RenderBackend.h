// The hand-over from the render system to a backend: one RenderView per camera with its
// sorted draw list grouped into batches, and the backend interface that draws (GLES) or
// records (null) them.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/render/Debug.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Mesh;
class Material;
class Renderer;

/// One mesh drawn with one material at one placement.
struct DrawItem {
  const Renderer* renderer = nullptr;
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 model = Matrix4x4::Identity();
  /// A skinned mesh's bone matrices for this frame, each drawn on its own; null when rigid.
  const std::vector<Matrix4x4>* bones = nullptr;
  /// Distance of the bounds' centre in front of the camera.
  float viewDepth = 0;
  int renderQueue = 0;
  int sortingLayerOrder = 0;
  int sortingOrder = 0;
  bool transparent = false;
};

/// Consecutive items of the sorted list that share mesh and material: one draw call.
struct DrawBatch {
  std::size_t first = 0;
  std::size_t count = 0;
};

struct LightingState {
  bool hasLight = false;
  /// The way the light travels (its object's forward axis), unit length.
  Vec3 lightDirection{0, -1, 0};
  Color lightColor = Color::White();
  float lightIntensity = 1;
  Color ambient{0.35f, 0.37f, 0.42f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStart = 0;
  float fogEnd = 300;
  /// The fog takes the sky gradient's colour behind each pixel (see RenderSettings::fogSky).
  bool fogSky = false;
};

/// The directional light's shadow map for one view: where it lies and what casts into it.
struct ShadowView {
  bool enabled = false;
  /// World to the light's clip space.
  Matrix4x4 viewProjection = Matrix4x4::Identity();
  int resolution = 1024;
  float strength = 0.8f;
  /// Distance in front of the camera where shadows have faded out.
  float distance = 40;
  /// Opaque meshes that cast, grouped by mesh (the depth pass needs no material): one draw
  /// call per batch.
  std::vector<DrawItem> casters;
  std::vector<DrawBatch> batches;
};

/// What one camera shows in one frame.
struct RenderView {
  const Camera* camera = nullptr;
  Matrix4x4 view = Matrix4x4::Identity();
  Matrix4x4 projection = Matrix4x4::Identity();
  Vec3 cameraPosition{0, 0, 0};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor = Color::Black();
  Color skyTopColor = Color::White();
  Color skyBottomColor = Color::White();
  LightingState lighting;
  /// Opaque items first (grouped by queue, material and mesh), then transparent ones from
  /// back to front.
  std::vector<DrawItem> items;
  std::vector<DrawBatch> batches;
  ShadowView shadow;
  /// Development-mode lines, drawn over the scene; empty in every view but the last.
  std::vector<DebugLine> lines;
  int width = 0;
  int height = 0;
};

/// The draw calls a backend that draws each batch once issues for a view: one per batch and
/// per shadow caster batch, one for the sky gradient, one for all debug lines.
int DrawCallsFor(const RenderView& view);

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Start of a frame drawn to a surface of width x height pixels.
  virtual void BeginFrame(int width, int height) = 0;
  /// One camera's view, in camera depth order; the view is only valid during the call.
  virtual void DrawView(const RenderView& view) = 0;
  /// The interface over every view, once a frame after the last view: one draw call per
  /// texture run of the list.
  virtual void DrawUi(const UiDrawList& list) = 0;
  virtual void EndFrame() = 0;
  /// Draw calls issued during the last completed frame.
  virtual int LastFrameDrawCalls() const = 0;
};

}  // namespace engine
