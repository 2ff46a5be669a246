// Materials made in code: new ones and copies, typed like loaded ones so that diagnostics
// name them the same way.
#include "engine/render/Material.h"

#include "engine/core/TypeDescriptor.h"

namespace engine {

std::unique_ptr<Material> Material::Create(Color color, std::string name) {
  auto m = std::make_unique<Material>();
  m->SetType(&TypeOf<Material>());
  m->SetName(std::move(name));
  m->color = color;
  return m;
}

std::unique_ptr<Material> Material::Clone() const {
  auto m = std::make_unique<Material>();
  m->SetType(&TypeOf<Material>());
  TypeOf<Material>().copyFields(*m, *this);
  m->SetName(Name() + " (Instance)");
  return m;
}

}  // namespace engine
