// The toolkit's registered component types: one Register call per component, under the
// name content files give it in "$type".
#include "toolkit/ToolkitTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "toolkit/abtests/ABCohortsDef.h"
#include "toolkit/abtests/ABFeaturesController.h"
#include "toolkit/abtests/ABFeaturesDef.h"
#include "toolkit/abtests/ToolkitABCohortProvider.h"
#include "toolkit/ads/AdsController.h"
#include "toolkit/ads/FakeAdsProvider.h"
#include "toolkit/ads/PellorMonetV3AdsProvider.h"
#include "toolkit/ads/UIFakeVideoAd.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/pooling/PoolsManager.h"
#include "toolkit/pooling/PrefabSpawner.h"
#include "toolkit/ui/UIInputBlocker.h"

namespace TAMRIK::PellorToolkit {

void RegisterToolkitTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::Register<Pooling::PoolsManager>("PoolsManager");
  engine::TypeRegistry::Register<Pooling::PooledObject>("PooledObject");
  engine::TypeRegistry::Register<Pooling::PrefabSpawner>("PrefabSpawner");
  engine::TypeRegistry::Register<UIInputBlocker>("UIInputBlocker");
  // A/B cohorts and feature flags.
  engine::TypeRegistry::Register<ABTests::ABCohortsDef>("ABCohortsDef");
  engine::TypeRegistry::Register<ABTests::ABFeaturesDef>("ABFeaturesDef");
  engine::TypeRegistry::Register<ABTests::ToolkitABCohortProvider>("ToolkitABCohortProvider");
  engine::TypeRegistry::Register<ABTests::ABFeaturesController>("ABFeaturesController");
  // The toolkit's own ads layer and its fake video panel.
  engine::TypeRegistry::Register<Ads::AdsController>("AdsController");
  engine::TypeRegistry::Register<Ads::FakeAdsProvider>("FakeAdsProvider");
  engine::TypeRegistry::Register<Ads::PellorMonetV3AdsProvider>("PellorMonetV3AdsProvider");
  engine::TypeRegistry::Register<Ads::UIFakeVideoAd>("UIFakeVideoAd");
  engine::RegisterMethod<Ads::UIFakeVideoAd>("Finish", &Ads::UIFakeVideoAd::Finish);
  engine::RegisterMethod<Ads::UIFakeVideoAd>("Skip", &Ads::UIFakeVideoAd::Skip);
}

}  // namespace TAMRIK::PellorToolkit
