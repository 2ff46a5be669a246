// The game's registered types: every component and definition asset under the name content
// files use in "$type". Registered once, however often it is called.
#include "game/GameTypes.h"

#include "engine/anim/Animator.h"
#include "engine/assets/FieldLimits.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/events/EditorEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystemRenderer.h"  // completes the refs of InfoSwitchMat for loading
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/app/AppController.h"
#include "game/app/AppSettings.h"
#include "game/app/GameSounds.h"
#include "game/app/SavedDataController.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/def/CoreBehaviour.h"
#include "game/core/def/CoreDef.h"
#include "game/core/def/CoreDefProvider.h"
#include "game/core/def/HintMarker.h"
#include "game/core/def/LevelMarkers.h"
#include "game/core/def/MoveZone.h"
#include "game/core/def/Section.h"
#include "game/core/obstacles/Bullet.h"
#include "game/core/obstacles/EnemyIA.h"
#include "game/core/obstacles/Gunner.h"
#include "game/core/obstacles/MovingPlatforme.h"
#include "game/core/obstacles/ObstacleController.h"
#include "game/core/obstacles/TriggerMovingPlatforme.h"
#include "game/core/run/CoreController.h"
#include "game/core/run/InputController.h"
#include "game/core/run/ScoreController.h"
#include "game/core/runner/CamController.h"
#include "game/core/runner/Player.h"
#include "game/core/runner/RunnerSensors.h"
#include "game/core/runner/TriggerMovingPlatformeHandler.h"
#include "game/fx/AnimatorStepSampler.h"
#include "game/fx/EffectFreeze.h"
#include "game/fx/GhostEffect.h"
#include "game/fx/InfoSwitchMat.h"
#include "game/fx/RunEffects.h"
#include "game/fx/RunRecap.h"
#include "game/fx/TestGhostEffect.h"
#include "game/sdk/AnalyticsController.h"
#include "game/sdk/MetaBrisal.h"
#include "game/sdk/TamrikAdsController.h"
#include "game/sdk/TamrikAdsFrequenciesManager.h"
#include "game/sdk/TamrikBrisalAdapter.h"
#include "game/sdk/TamrikBrisalDef.h"
#include "game/sdk/TamrikMetricorATTListener.h"
#include "game/sdk/TamrikPellorAdsProvider.h"
// The screens' refs must be complete types for loading.
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/core/run/HazardWatch.h"
#include "game/ui/UIAdImitation.h"
#include "game/ui/UICoins.h"
#include "game/ui/UICoreGame.h"
#include "game/ui/UIDataFolderNotice.h"
#include "game/ui/UIDebug.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIHints.h"
#include "game/ui/UIHud.h"
#include "game/ui/UILevelSectionsProgression.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIPauseController.h"
#include "game/ui/UIRootController.h"
#include "game/ui/UISection.h"
#include "game/ui/UISettings.h"
#include "game/ui/UIVictory.h"
#include "toolkit/ui/TextWrapper.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIIncrementableGauge.h"
#include "toolkit/ui/UIMoveToTarget.h"

namespace game {

// Fills three tables that content depends on: classes by the string that stands for them, limits
// on numeric fields, and screen methods that buttons and switches call by name. It is one straight
// list behind a static flag, and it has to run before content naming one of these types is loaded.
// A new component needs a Register line here and its header included above, because the template
// needs the complete class; a new button action needs a RegisterMethod line. The strings are the
// contract with content, and the compiler does not compare them with the classes or fields they
// stand for.
void RegisterGameTypes() {
  static bool registered = false;
  if (registered) return;
  // Raised before the list runs rather than after it, so a call arriving from inside a
  // registration returns at once instead of starting the list again. The flag is a plain bool
  // without a lock, so the first call has to finish before another thread makes one.
  registered = true;
  using engine::TypeRegistry;
  // The app shell.
  TypeRegistry::Register<SavedDataController>("SavedDataController");
  // Class and string are given separately, so the C++ class can be renamed while existing content
  // stays readable, as long as the string is kept. Changing the string instead cuts off content
  // that still has the old one under "$type".
  TypeRegistry::Register<AppSettings>("AppSettings");
  TypeRegistry::Register<AppController>("AppController");
  TypeRegistry::Register<AutoPlayer>("AutoPlayer");
  // The run and its definitions.
  TypeRegistry::Register<CoreDef>("CoreDef");
  TypeRegistry::Register<CoreBehaviour>("CoreBehaviour");
  TypeRegistry::Register<CoreDefProvider>("CoreDefProvider");
  TypeRegistry::Register<CoreController>("CoreController");
  TypeRegistry::Register<ScoreController>("ScoreController");
  TypeRegistry::Register<InputController>("InputController");
  // Level building and the markers sections carry.
  TypeRegistry::Register<Section>("Section");
  TypeRegistry::Register<MoveZone>("MoveZone");
  TypeRegistry::Register<Obstacle>("Obstacle");
  TypeRegistry::Register<WinZone>("WinZone");
  TypeRegistry::Register<SampleTarget>("SampleTarget");
  TypeRegistry::Register<HintMarker>("HintMarker");
  // The runner, its sensors and the camera.
  TypeRegistry::Register<Player>("Player");
  // The string is not checked against the template argument: pairing ObstacleHandler with
  // "Obstacle" would still compile, and content would no longer find the class it means. Compare
  // both halves when copying a line, above all among near-identical names such as Obstacle,
  // ObstacleHandler and ObstacleController.
  TypeRegistry::Register<ObstacleHandler>("ObstacleHandler");
  TypeRegistry::Register<MoveHandler>("MoveHandler");
  TypeRegistry::Register<WinHandler>("WinHandler");
  TypeRegistry::Register<TargetHandler>("TargetHandler");
  TypeRegistry::Register<TriggerMovingPlatformeHandler>("TriggerMovingPlatformeHandler");
  TypeRegistry::Register<CamController>("CamController");
  // Obstacles and their controller.
  TypeRegistry::Register<ObstacleController>("ObstacleController");
  // The spelling "Platforme" is part of the key. Correcting it in this string alone would break
  // the match with content that uses it, so string and content have to change together; the same
  // holds for TriggerMovingPlatforme.
  TypeRegistry::Register<MovingPlatforme>("MovingPlatforme");
  TypeRegistry::Register<TriggerMovingPlatforme>("TriggerMovingPlatforme");
  TypeRegistry::Register<EnemyIA>("EnemyIA");
  TypeRegistry::Register<Bullet>("Bullet");
  TypeRegistry::Register<Gunner>("Gunner");
  // Visual effects.
  TypeRegistry::Register<EffectFreeze>("EffectFreeze");
  TypeRegistry::Register<InfoSwitchMat>("InfoSwitchMat");
  // Ghost trails and the run-end effects.
  TypeRegistry::Register<AnimatorStepSampler>("AnimatorStepSampler");
  TypeRegistry::Register<GhostEffect>("GhostEffect");
  TypeRegistry::Register<TestGhostEffect>("TestGhostEffect");
  // Advertising, analytics and cohorts behind the facade.
  TypeRegistry::Register<TAMRIK::TamrikBrisal::TamrikBrisalDef>("TamrikBrisalDef");
  // The namespaces of the classes in this group are left out of their strings: TAMRIK::MetaBrisal
  // is plain "MetaBrisal" to content. Two classes that differ only by namespace would therefore
  // want the same key, so a new class needs a last name that is not yet taken in this list.
  TypeRegistry::Register<TAMRIK::MetaBrisal>("MetaBrisal");
  TypeRegistry::Register<TAMRIK::TamrikBrisal::TamrikBrisalAdapter>("TamrikBrisalAdapter");
  TypeRegistry::Register<TAMRIK::TamrikBrisal::Ads::TamrikAdsController>("TamrikAdsController");
  TypeRegistry::Register<TAMRIK::TamrikBrisal::Ads::TamrikAdsFrequenciesManager>("TamrikAdsFrequenciesManager");
  TypeRegistry::Register<TAMRIK::TamrikBrisal::Ads::TamrikPellorAdsProvider>("TamrikPellorAdsProvider");
  TypeRegistry::Register<AnalyticsController>("AnalyticsController");
  // RunRecap comes from game/fx although it stands among the advertising types. The groups only
  // help the reader; content refers to a type by its string, not by its place in the list.
  TypeRegistry::Register<RunRecap>("RunRecap");
  TypeRegistry::Register<Assets::TamrikModules::TamrikMetricorATTListener>("TamrikMetricorATTListener");
  // Ranges of the counts and sizes content sets (see docs/content.md, content limits).
  using engine::FieldLimits;
  // The field is picked by a string, so a typing error here still compiles. "lenght" has to stay
  // spelled as Section exposes the field, and renaming the field there means changing this line
  // too.
  FieldLimits::Set(engine::TypeOf<Section>(), "lenght", 0, 1000);
  FieldLimits::Set(engine::TypeOf<Section>(), "width", 0, 1000);
  // A limit belongs to a class and a field together, so these two lines concern CoreDef alone. The
  // ranges differ by a factor of a hundred: a levelCount of 5000 lies within its 100000, while a
  // sectionCount of 5000 lies outside its 1000.
  FieldLimits::Set(engine::TypeOf<CoreDef>(), "levelCount", 0, 100000);
  FieldLimits::Set(engine::TypeOf<CoreDef>(), "sectionCount", 0, 1000);
  // The screens, the head-up display and their switching.
  TypeRegistry::Register<UIMenu>("UIMenu");
  TypeRegistry::Register<UIMainMenu>("UIMainMenu");
  TypeRegistry::Register<UICoreGame>("UICoreGame");
  TypeRegistry::Register<UIGameOver>("UIGameOver");
  TypeRegistry::Register<UIVictory>("UIVictory");
  TypeRegistry::Register<UISettings>("UISettings");
  TypeRegistry::Register<HazardWatch>("HazardWatch");
  TypeRegistry::Register<UILevelSectionsProgression>("UILevelSectionsProgression");
  TypeRegistry::Register<UISection>("UISection");
  TypeRegistry::Register<UIRootController>("UIRootController");
  TypeRegistry::Register<UIHud>("UIHud");
  TypeRegistry::Register<UICoins>("UICoins");
  TypeRegistry::Register<UIHints>("UIHints");
  // The actions the screens' buttons and switches name.
  engine::RegisterMethod<UIMainMenu>("StartGame", &UIMainMenu::StartGame);
  // The class is part of the registration, so another screen may use the same action name for a
  // method of its own. The member pointer makes the build fail if the C++ method is renamed or
  // removed, but the string beside it is not checked and has to match what the button in content
  // says.
  engine::RegisterMethod<UIMainMenu>("OpenSettings", &UIMainMenu::OpenSettings);
  engine::RegisterMethod<UIGameOver>("Revive", &UIGameOver::Revive);
  engine::RegisterMethod<UIGameOver>("NoThanks", &UIGameOver::NoThanks);
  engine::RegisterMethod<UIGameOver>("Retry", &UIGameOver::Retry);
  engine::RegisterMethod<UIGameOver>("SkipRecap", &UIGameOver::SkipRecap);
  engine::RegisterMethod<UIVictory>("Continue", &UIVictory::Continue);
  engine::RegisterMethod<UISettings>("ToggleVibrate", &UISettings::ToggleVibrate);
  engine::RegisterMethod<UISettings>("ToggleAudio", &UISettings::ToggleAudio);
  engine::RegisterMethod<UISettings>("ToggleBattery", &UISettings::ToggleBattery);
  engine::RegisterMethod<UISettings>("ShowGdpr", &UISettings::ShowGdpr);
  engine::RegisterMethod<UISettings>("ShowMainPage", &UISettings::ShowMainPage);
  engine::RegisterMethod<UISettings>("ShowAccessibility", &UISettings::ShowAccessibility);
  engine::RegisterMethod<UISettings>("ShowLanguages", &UISettings::ShowLanguages);
  // A switch added to UISettings needs a line of its own in this block. Without one the method can
  // still be called from C++, but this list gives content no name to reach it by.
  engine::RegisterMethod<UISettings>("ToggleReducedMotion", &UISettings::ToggleReducedMotion);
  engine::RegisterMethod<UISettings>("ToggleTapToSlow", &UISettings::ToggleTapToSlow);
  engine::RegisterMethod<UISettings>("ToggleHazardContrast", &UISettings::ToggleHazardContrast);
  engine::RegisterMethod<UISettings>("ToggleSoundCues", &UISettings::ToggleSoundCues);
  engine::RegisterMethod<UISettings>("NextTextSize", &UISettings::NextTextSize);
  engine::RegisterMethod<UISettings>("ChooseLanguage", &UISettings::ChooseLanguage);
  TypeRegistry::Register<RunEffects>("RunEffects");
  // The game's sounds and music.
  TypeRegistry::Register<GameSounds>("GameSounds");
  // The testers' debug panel and the actions its buttons and switch name.
  TypeRegistry::Register<UIDebug>("UIDebug");
  // These are the panel's own methods. AppController has a ResetData too, but it is registered
  // above only as a type, with no RegisterMethod line, so a button naming "ResetData" has to point
  // at the UIDebug component.
  engine::RegisterMethod<UIDebug>("ResetData", &UIDebug::ResetData);
  engine::RegisterMethod<UIDebug>("RestartLevel", &UIDebug::RestartLevel);
  engine::RegisterMethod<UIDebug>("LevelUp", &UIDebug::LevelUp);
  engine::RegisterMethod<UIDebug>("ToggleUI", &UIDebug::ToggleUI);
  engine::RegisterMethod<UIDebug>("OpenLevels", &UIDebug::OpenLevels);
  // The pause of a run and the ad stand-in's show drawn in the window.
  TypeRegistry::Register<UIPause>("UIPause");
  TypeRegistry::Register<UIPauseController>("UIPauseController");
  // Resume and QuitRun are registered for UIPause and not for UIPauseController, so a button that
  // names either one has to point at the UIPause component.
  engine::RegisterMethod<UIPause>("Resume", &UIPause::Resume);
  engine::RegisterMethod<UIPause>("QuitRun", &UIPause::QuitRun);
  TypeRegistry::Register<UIAdImitation>("UIAdImitation");
  TypeRegistry::Register<UIDataFolderNotice>("UIDataFolderNotice");
}

}  // namespace game
