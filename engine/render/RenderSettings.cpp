// The list of enabled render settings, in the order they were enabled; the first one
// applies.
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<RenderSettings*>& SettingsList() {
  static std::vector<RenderSettings*> list;
  return list;
}
}  // namespace

RenderSettings::~RenderSettings() { Unlist(); }

void RenderSettings::OnEnabled() {
  if (listed_) return;
  SettingsList().push_back(this);
  listed_ = true;
}

void RenderSettings::OnDisabled() { Unlist(); }

void RenderSettings::Unlist() {
  if (!listed_) return;
  auto& list = SettingsList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  listed_ = false;
}

RenderSettings* RenderSettings::Active() {
  const auto& list = SettingsList();
  return list.empty() ? nullptr : list.front();
}

}  // namespace engine
