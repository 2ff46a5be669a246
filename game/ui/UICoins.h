// The coin display of the head-up display: the saved total counting to each new value, and
// for each coin a run wins, a coin image that pops over the object that gave it and flies to
// the counter, with a sound for the win and one for each arrival.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec3.h"
#include "toolkit/audio/SFX.h"

class AppController;
namespace TAMRIK::PellorToolkit::UI {
class UIIncrementableCounter;
class UIMoveToTarget;
}  // namespace TAMRIK::PellorToolkit::UI
namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class UICoins : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("coinsCounter", coinsCounter);
    v("poppingCurrencyPrefab", poppingCurrencyPrefab);
    v("currencyTargetPos", currencyTargetPos);
    v("poppingCont", poppingCont);
    v("minPoppinCoinDT", minPoppinCoinDT);
    v("maxPoppingCoinGroupDuration", maxPoppingCoinGroupDuration);
    v("maxPoppingCoinGroupDelta", maxPoppingCoinGroupDelta);
    v("collectCoinSFX", collectCoinSFX);
    v("collectCoinDoneSFX", collectCoinDoneSFX);
  }

  /// Wires the display to the application controller: called once by the root controller.
  void Setup(AppController* app);
  /// Coins popped and not yet arrived, for tests and tools.
  int CoinsInFlight() const { return inFlight_; }
  /// Coins that reached the counter (each played its arrival sound).
  int CoinsArrived() const { return arrived_; }

 private:
  void RefreshCurrency();
  void OnWinCurrency(int count, engine::Transform* from);
  engine::Routine PopCoin(float delay, engine::Vec3 fromPos, engine::Vec3 delta);

  engine::Ref<TAMRIK::PellorToolkit::UI::UIIncrementableCounter> coinsCounter;
  engine::Ref<TAMRIK::PellorToolkit::UI::UIMoveToTarget> poppingCurrencyPrefab;
  engine::Ref<engine::RectTransform> currencyTargetPos;
  engine::Ref<engine::Transform> poppingCont;
  float minPoppinCoinDT = 0.1f;
  float maxPoppingCoinGroupDuration = 0.5f;
  engine::Vec3 maxPoppingCoinGroupDelta{0, 0, 0};
  TAMRIK::PellorToolkit::SFX collectCoinSFX;
  TAMRIK::PellorToolkit::SFX collectCoinDoneSFX;
  engine::Ref<AppController> appController;
  float nextPoppingCoinMinTime = 0;
  int inFlight_ = 0;
  int arrived_ = 0;
};
