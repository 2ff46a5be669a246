// The toolkit's registered component types: one Register call per component, under the
// name content files give it in "$type".
#include "toolkit/ToolkitTypes.h"

#include "engine/anim/AnimationProperties.h"
#include "engine/assets/FieldLimits.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/events/EditorEvent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "toolkit/abtests/ABCohortsDef.h"
#include "toolkit/abtests/ABFeaturesController.h"
#include "toolkit/abtests/ABFeaturesDef.h"
#include "toolkit/abtests/ToolkitABCohortProvider.h"
#include "toolkit/ads/AdsController.h"
#include "toolkit/ads/FakeAdsProvider.h"
#include "toolkit/ads/PellorMonetV3AdsProvider.h"
#include "toolkit/ads/UIFakeVideoAd.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/audio/SFXInstance.h"
#include "toolkit/fx/DelayedDestroy.h"
#include "toolkit/fx/DisableOnStart.h"
#include "toolkit/fx/FX.h"
#include "toolkit/fx/FXCamAnimator.h"
#include "toolkit/fx/FacingCamera.h"
#include "toolkit/fx/PlaceBetween.h"
#include "toolkit/fx/SortingLayer.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/pooling/PoolsManager.h"
#include "toolkit/pooling/PrefabSpawner.h"
#include "toolkit/rating/RatingConf.h"
#include "toolkit/rating/RatingManager.h"
#include "toolkit/screen/ScreenAutorotation.h"
#include "toolkit/ui/LocalizedText.h"
#include "toolkit/ui/TextWrapper.h"
#include "toolkit/ui/UIAlignToWorldPosition.h"
#include "toolkit/ui/UIAlignToWorldTarget.h"
#include "toolkit/ui/UIBestScorePanel.h"
#include "toolkit/ui/UIDebugToggle.h"
#include "toolkit/ui/UIHoldButton.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIIncrementableGauge.h"
#include "toolkit/ui/UIInputBlocker.h"
#include "toolkit/ui/UIMenuBase.h"
#include "toolkit/ui/UIMenusController.h"
#include "toolkit/ui/UIMoveToTarget.h"
#include "toolkit/ui/UINonDrawingGraphic.h"
#include "toolkit/ui/UIToggleOffGraphic.h"
#include "toolkit/ui/UITouchable.h"
#include "toolkit/version/VersionData.h"

namespace TAMRIK::PellorToolkit {

namespace {

// What the toolkit's interface clips animate: the fade of a menu's canvas group and a tint laid
// over a label's own colour, so a flash ends on that colour whatever it is. Registering a name
// again only replaces its accessors.
void RegisterAnimatedInterfaceProperties() {
  using engine::AnimationProperties;
  // The getter and the setter must reach the same member, here alpha, so that a value read back is
  // the value last written. Both lambdas capture nothing: the object comes in as the argument, so
  // one registration serves every CanvasGroup.
  AnimationProperties::RegisterFloat<engine::CanvasGroup>(
      "CanvasGroup", "alpha", [](const engine::CanvasGroup& g) { return g.alpha; },
      [](engine::CanvasGroup& g, float v) { g.alpha = v; });
  // The tint is registered one channel at a time, because RegisterFloat handles a single float.
  // Each channel has its own name, so writing "tint.r" leaves green, blue and alpha as they were.
  AnimationProperties::RegisterFloat<engine::Graphic>(
      "Graphic", "tint.r", [](const engine::Graphic& g) { return g.transitionTint.r; },
      [](engine::Graphic& g, float v) { g.transitionTint.r = v; });
  AnimationProperties::RegisterFloat<engine::Graphic>(
      "Graphic", "tint.g", [](const engine::Graphic& g) { return g.transitionTint.g; },
      [](engine::Graphic& g, float v) { g.transitionTint.g = v; });
  AnimationProperties::RegisterFloat<engine::Graphic>(
      "Graphic", "tint.b", [](const engine::Graphic& g) { return g.transitionTint.b; },
      [](engine::Graphic& g, float v) { g.transitionTint.b = v; });
  // This is the alpha of the graphic's own tint. It is a separate value from the "alpha"
  // registered for CanvasGroup above, and writing one does not write the other.
  AnimationProperties::RegisterFloat<engine::Graphic>(
      "Graphic", "tint.a", [](const engine::Graphic& g) { return g.transitionTint.a; },
      [](engine::Graphic& g, float v) { g.transitionTint.a = v; });
}

}  // namespace

// The first call does all the work and later calls return at once, so callers need not track
// whether it has run. The flag is set before the first registration, so a nested call would return
// at once too. It is a plain bool with no lock, so calls must not overlap on different threads.
// The flag is one for the whole process, unlike the instances in UniqueInstance, which are kept
// per engine context.
void RegisterToolkitTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // The template argument picks the C++ class and the string is the name content uses; nothing
  // ties the two together. Renaming the class leaves content working, while changing the string
  // breaks files that still carry the old name.
  engine::TypeRegistry::Register<Pooling::PoolsManager>("PoolsManager");
  engine::TypeRegistry::Register<Pooling::PooledObject>("PooledObject");
  engine::TypeRegistry::Register<Pooling::PrefabSpawner>("PrefabSpawner");
  engine::TypeRegistry::Register<UIInputBlocker>("UIInputBlocker");

  // Menus, counters, gauges and the interface helpers.
  RegisterAnimatedInterfaceProperties();
  engine::TypeRegistry::Register<UI::UIMenuBase>("UIMenuBase");
  engine::TypeRegistry::Register<UI::UIMenusController>("UIMenusController");
  // Methods are registered by name too, each after the Register call of its own type; keep that
  // order when adding one. The string and the member pointer are separate, so check that both name
  // the same method.
  engine::RegisterMethod<UI::UIMenuBase>("Show", &UI::UIMenuBase::Show);
  engine::RegisterMethod<UI::UIMenuBase>("Hide", &UI::UIMenuBase::Hide);
  engine::RegisterMethod<UI::UIMenuBase>("DisableNow", &UI::UIMenuBase::DisableNow);
  engine::TypeRegistry::Register<UI::UIIncrementableCounter>("UIIncrementableCounter");
  engine::TypeRegistry::Register<UI::UIIncrementableGauge>("UIIncrementableGauge");
  // The toolkit/ui headers do not share one namespace: this class sits directly in PellorToolkit,
  // while the counter and gauge above are in UI. Copy the qualification from the class's header,
  // not from the neighbouring line.
  engine::TypeRegistry::Register<UIBestScorePanel>("UIBestScorePanel");
  engine::TypeRegistry::Register<UIAlignToWorldPosition>("UIAlignToWorldPosition");
  engine::RegisterMethod<UIAlignToWorldPosition>("AlignNow", &UIAlignToWorldPosition::AlignNow);
  engine::TypeRegistry::Register<UIAlignToWorldTarget>("UIAlignToWorldTarget");
  engine::TypeRegistry::Register<UI::UIHoldButton>("UIHoldButton");
  engine::TypeRegistry::Register<UIToggleOffGraphic>("UIToggleOffGraphic");
  engine::TypeRegistry::Register<UI::UITouchable>("UITouchable");
  engine::TypeRegistry::Register<UINonDrawingGraphic>("UINonDrawingGraphic");

  // Text labels and localization.
  engine::TypeRegistry::Register<TextWrapper>("TextWrapper");
  engine::RegisterMethod<TextWrapper>("SetText", &TextWrapper::SetText);
  engine::TypeRegistry::Register<Localization::LocaleDef>("LocaleDef");
  engine::TypeRegistry::Register<Localization::LocalesList>("LocalesList");
  engine::TypeRegistry::Register<Localization::LocalizationManager>("LocalizationManager");
  engine::TypeRegistry::Register<Localization::LocalizedText>("LocalizedText");
  engine::RegisterMethod<Localization::LocalizedText>("ChangeKey", &Localization::LocalizedText::ChangeKey);
  // Registering the type lets content set the fields listed in AudioManager::Fields, among them
  // the two volume parameter names. No method is registered here, so playing and cross-fading
  // music start from C++ calls.
  engine::TypeRegistry::Register<AudioManager>("AudioManager");
  engine::TypeRegistry::Register<SFXInstance>("SFXInstance");
  // A/B cohorts and feature flags.
  engine::TypeRegistry::Register<ABTests::ABCohortsDef>("ABCohortsDef");
  // ABFeature and ABCohortDef need no line of their own: they are plain structs held by value in
  // this asset and are reached through its Fields.
  engine::TypeRegistry::Register<ABTests::ABFeaturesDef>("ABFeaturesDef");
  // Content sets only cohortsDef on this component. The two storage callbacks are not in Fields
  // and have to be supplied from code through Setup.
  engine::TypeRegistry::Register<ABTests::ToolkitABCohortProvider>("ToolkitABCohortProvider");
  // The controller refers to its provider as IABCohortProvider, which is abstract and so is not
  // registered; content names a concrete provider instead. The cache of answers is not in Fields,
  // so it is not loaded with the component.
  engine::TypeRegistry::Register<ABTests::ABFeaturesController>("ABFeaturesController");
  // The toolkit's own ads layer and its fake video panel.
  engine::TypeRegistry::Register<Ads::AdsController>("AdsController");
  // This class can fill AdsController's provider field, which is typed as the abstract
  // IAdsProvider. It reports an ad as ready when the matching panel is linked, so a scene that
  // links only fakeVideoAdObj has interstitials but no rewarded ads.
  engine::TypeRegistry::Register<Ads::FakeAdsProvider>("FakeAdsProvider");
  engine::TypeRegistry::Register<Ads::PellorMonetV3AdsProvider>("PellorMonetV3AdsProvider");
  engine::TypeRegistry::Register<Ads::UIFakeVideoAd>("UIFakeVideoAd");
  // Finish and Skip take no arguments, which suits buttons. Show is left out: it needs an
  // AdCallback, which FakeAdsProvider passes from code.
  engine::RegisterMethod<Ads::UIFakeVideoAd>("Finish", &Ads::UIFakeVideoAd::Finish);
  engine::RegisterMethod<Ads::UIFakeVideoAd>("Skip", &Ads::UIFakeVideoAd::Skip);
  // Ranges of the counts content sets (see docs/content.md, content limits).
  engine::FieldLimits::Set(engine::TypeOf<Pooling::PoolsManager>(), "preloadCount", 0, 1000);

  // Flights of interface elements and the version asset.
  engine::TypeRegistry::Register<UI::UIMoveToTarget>("UIMoveToTarget");
  engine::TypeRegistry::Register<VersionData>("VersionData");
  // Effect helpers, with the operations scene events may call.
  engine::TypeRegistry::Register<FX>("FX");
  engine::RegisterMethod<FX>("PlayNow", &FX::PlayNow);
  engine::RegisterMethod<FX>("PlayParticles", &FX::PlayParticles);
  engine::RegisterMethod<FX>("StopParticles", &FX::StopParticles);
  engine::TypeRegistry::Register<FXCamAnimator>("FXCamAnimator");
  engine::RegisterMethod<FXCamAnimator>("Trigger", &FXCamAnimator::Trigger);
  engine::TypeRegistry::Register<FacingCamera>("FacingCamera");
  engine::TypeRegistry::Register<SortingLayer>("SortingLayer");
  engine::RegisterMethod<SortingLayer>("Apply", &SortingLayer::Apply);
  engine::TypeRegistry::Register<PlaceBetween>("PlaceBetween");
  engine::RegisterMethod<PlaceBetween>("Place", &PlaceBetween::Place);
  engine::TypeRegistry::Register<DelayedDestroy>("DelayedDestroy");
  engine::TypeRegistry::Register<DisableOnStart>("DisableOnStart");
  // The hidden debug panel's toggle and password lock.
  engine::TypeRegistry::Register<UI::UIDebugToggle>("UIDebugToggle");
  engine::RegisterMethod<UI::UIDebugToggle>("ToggleClicked", &UI::UIDebugToggle::ToggleClicked);
  engine::RegisterMethod<UI::UIDebugToggle>("SubmitPassword", &UI::UIDebugToggle::SubmitPassword);
  // The store's rating page and the screen's rotation.
  engine::TypeRegistry::Register<RatingConf>("RatingConf");
  engine::TypeRegistry::Register<RatingManager>("RatingManager");
  // To add a component, include its header above and register it inside this function, after the
  // early return check.
  engine::TypeRegistry::Register<ScreenAutorotation>("ScreenAutorotation");
}

}  // namespace TAMRIK::PellorToolkit
