// The list of enabled lights, in the order they were enabled; the first one lights the
// scene.
#include "engine/render/Light.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Light*>& LightList() {
  static std::vector<Light*> list;
  return list;
}
}  // namespace

Light::~Light() { Unlist(); }

void Light::OnEnabled() {
  if (listed_) return;
  LightList().push_back(this);
  listed_ = true;
}

void Light::OnDisabled() { Unlist(); }

void Light::Unlist() {
  if (!listed_) return;
  auto& list = LightList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  listed_ = false;
}

Light* Light::Active() {
  const auto& list = LightList();
  return list.empty() ? nullptr : list.front();
}

}  // namespace engine
