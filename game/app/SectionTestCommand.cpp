// Section::TestSection, kept with the app it drives: plays one section template between the
// level's initial and final sections, through the application controller's next-frame restart.
#include <vector>

#include "engine/core/Scene.h"
#include "game/app/AppController.h"
#include "game/core/def/Section.h"
#include "game/core/run/CoreController.h"

void Section::TestSection(Section& section) {
  // The template lives in the template scene; the run to restart is the playing one.
  engine::Scene* scene = engine::Scene::Active();
  if (!scene) return;
  std::vector<AppController*> apps;
  scene->FindComponents(apps);
  if (apps.empty()) return;
  AppController& app = *apps.front();
  CoreController* core = app.coreGame.Get();
  if (!core) return;
  core->debugForcedLevel = {engine::Ref<Section>(section)};
  app.needRestart = true;
}
