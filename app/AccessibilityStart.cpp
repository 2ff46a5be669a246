// Applies the accessibility choices and the language a run starts with, and in development
// mode logs each label that overflows or is clipped by its box, naming its locale.
#include "AccessibilityStart.h"

#include <string>

#include "RunnerOptions.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/ui/Text.h"
#include "game/app/AccessibilitySettings.h"
#include "toolkit/localization/LocalizationManager.h"

namespace {

/// True when the phone's animations are switched off (the animator duration scale is 0).
bool SystemAnimationsOff() {
  engine::AndroidBridge* bridge = engine::AndroidBridge::Current();
  if (!bridge) return false;
  const std::optional<float> scale = bridge->GetGlobalSettingFloat("animator_duration_scale");
  return scale && *scale == 0.0f;
}

/// The label's path in the scene ("GameUI/Settings/Panel/Title"), so it can be found.
std::string PathOf(const engine::Text& label) {
  std::string path = label.gameObject().Name();
  for (const engine::Transform* t = label.transform().parent(); t; t = t->parent())
    path = t->gameObject().Name() + "/" + path;
  return path;
}

std::string CurrentLocaleCode() {
  using TAMRIK::PellorToolkit::Localization::LocalizationManager;
  const LocalizationManager* manager = LocalizationManager::Instance().Get();
  const auto* locale = manager ? manager->CurrentLocale() : nullptr;
  return locale ? locale->languageCode : std::string("none");
}

}  // namespace

void StartAccessibility(const RunnerOptions& options) {
  AccessibilitySettings::RunChoices run;
  run.reducedMotion = options.reducedMotion || SystemAnimationsOff();
  run.tapToSlow = options.tapToSlow;
  run.hazardContrast = options.hazardContrast;
  run.soundCues = options.soundCues;
  run.textScale = options.textScale;
  AccessibilitySettings::Apply(run);
  // The language chosen in the settings, unless --lang names one for this run.
  if (options.lang.empty())
    if (const std::string saved = AccessibilitySettings::SavedLanguage(); !saved.empty())
      engine::DeviceLanguage::SetOverride(saved);
  if (engine::Application::IsDevMode())
    engine::Text::SetFitReporter([](const engine::Text& label, bool overflows, bool clipped) {
      engine::Log::Warning("Label \"" + PathOf(label) + "\" " +
                           (overflows ? "overflows its box"
                            : clipped ? "is clipped by its box"
                                      : "does not fit") +
                           " in locale " + CurrentLocaleCode() + " at text size " +
                           std::to_string(AccessibilitySettings::TextScale()) + "%");
    });
}
