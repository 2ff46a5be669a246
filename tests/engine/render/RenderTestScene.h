// Small scenes for the render tests: an engine with a headless render system, a camera
// looking down +z from z = -10, and boxes with materials.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"

namespace rendertest {

constexpr float kFrame = 1.0f / 60.0f;

inline engine::Camera& AddCamera(engine::Scene& scene, engine::Vec3 position = {0, 0, -10},
                                 const char* name = "Camera") {
  engine::GameObject& go = scene.CreateGameObject(name);
  go.transform().SetPosition(position);
  return go.AddComponent<engine::Camera>();
}

inline engine::MeshRenderer& AddBox(engine::Scene& scene, const std::string& name, engine::Vec3 position,
                                    engine::Material* material, engine::Vec3 size = {1, 1, 1}) {
  engine::GameObject& go = scene.CreateGameObject(name);
  go.transform().SetPosition(position);
  auto& filter = go.AddComponent<engine::MeshFilter>();
  filter.primitive.shape = "Box";
  filter.primitive.size = size;
  auto& renderer = go.AddComponent<engine::MeshRenderer>();
  if (material) renderer.materials.emplace_back(material);
  return renderer;
}

/// An engine with a RenderSystem over a NullBackend and a camera at (0, 0, -10).
struct HeadlessScene {
  HeadlessScene() {
    system = &engine.AddSystem(std::make_unique<engine::RenderSystem>());
    backend = system->BackendAs<engine::NullBackend>();
    camera = &AddCamera(engine.scene());
  }

  engine::Scene& scene() { return engine.scene(); }
  const engine::ViewRecord& View(std::size_t index = 0) const { return backend->lastFrame().views.at(index); }
  /// Names of the objects drawn by the first view, in draw order.
  std::vector<std::string> DrawnNames() const {
    std::vector<std::string> names;
    for (const engine::DrawRecord& d : View().draws) names.push_back(d.renderer->gameObject().Name());
    return names;
  }

  // Materials first: they outlive the engine, whose teardown still touches the renderers.
  std::vector<std::unique_ptr<engine::Material>> materials;
  engine::Engine engine;
  engine::RenderSystem* system = nullptr;
  engine::NullBackend* backend = nullptr;
  engine::Camera* camera = nullptr;

  engine::Material* NewMaterial(const std::string& name, bool transparent = false) {
    materials.push_back(engine::Material::Create(engine::Color::White(), name));
    materials.back()->transparent = transparent;
    return materials.back().get();
  }
};

/// A wall of count unit boxes in columns of 40, all in view of the camera at (0, 0, -10), their
/// materials taken in turn from materialCount opaque materials (shared with the benchmarks).
inline std::vector<engine::MeshRenderer*> AddBoxWall(HeadlessScene& s, int count, int materialCount) {
  std::vector<engine::Material*> mats;
  for (int i = 0; i < materialCount; ++i) mats.push_back(s.NewMaterial("wall" + std::to_string(i)));
  std::vector<engine::MeshRenderer*> boxes;
  boxes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const engine::Vec3 at{static_cast<float>(i / 40) * 0.7f - 17.5f, static_cast<float>(i % 40) * 0.7f - 14, 60};
    boxes.push_back(
        &AddBox(s.scene(), "wall", at, mats[static_cast<std::size_t>(i % materialCount)], {0.5f, 0.5f, 0.5f}));
  }
  return boxes;
}

}  // namespace rendertest
