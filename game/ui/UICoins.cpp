// The coin counter and the flying coins.
#include "game/ui/UICoins.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/RandomSource.h"
#include "engine/ui/RectTransform.h"
#include "game/app/AppController.h"
#include "game/core/run/CoreController.h"
#include "toolkit/pooling/PoolsManager.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIMoveToTarget.h"
#include "toolkit/ui/UIUtils.h"

using TAMRIK::PellorToolkit::UI::UIMoveToTarget;

// Keeps the coin counter on the saved total and turns each win into a group of flying coins. A win
// starts one routine per coin; the routine waits for its turn, takes a coin from the pool, places
// it over the source and sends it to the counter's position. The shared next-pop time spaces the
// coins, also across wins that overlap. The flights do not change the counter: its value comes
// from the currency event alone.
void UICoins::Setup(AppController* app) {
  appController = app;
  if (!app) return;
  RefreshCurrency();
  if (auto* counter = coinsCounter.Get()) counter->Init(app->GetCurrencies());
  app->onCurrenciesChanged.AddListener(*this, [this] { RefreshCurrency(); });
  if (CoreController* core = app->coreGame.Get())
    core->currenciesController.onWinCurrencies.Subscribe(
        *this, [this](int count, engine::Transform* from) { OnWinCurrency(count, from); });
}

void UICoins::RefreshCurrency() {
  AppController* app = appController.Get();
  if (auto* counter = coinsCounter.Get(); counter && app) counter->SetTargetValue(app->GetCurrencies());
}

void UICoins::OnWinCurrency(int count, engine::Transform* from) {
  float dt = minPoppinCoinDT;
  // Big groups are squeezed into the maximum duration: with the default values, 10 coins pop 0.05
  // s apart, while 2 coins would get 0.25 s and are held to 0.1 s.
  if (count > 1) dt = std::clamp(maxPoppingCoinGroupDuration / static_cast<float>(count), 0.0f, minPoppinCoinDT);
  engine::Vec3 delta{0, 0, 0};
  // Where the coins come from is read now: the object may move or vanish later.
  const engine::Vec3 fromPos = from ? from->position() : engine::Vec3{0, 0, 0};
  const engine::Vec3 d = maxPoppingCoinGroupDelta;
  for (int i = 0; i < count; ++i) {
    const float now = engine::Time::time();
    // A coin waits only if an earlier one has reserved a later time, so a second win queues behind
    // the first instead of popping on top of it.
    const float delay = now < nextPoppingCoinMinTime ? nextPoppingCoinMinTime - now : 0.0f;
    StartRoutine(PopCoin(delay, fromPos, delta));
    // Set after the start, so the first coin pops exactly at the source and only the later ones
    // are scattered. The z offset is fixed, not random.
    delta = {engine::RandomSource::Range(-d.x, d.x), engine::RandomSource::Range(-d.y, d.y), d.z};
    nextPoppingCoinMinTime = now + delay + dt;
  }
  collectCoinSFX.Play(&transform());
}

engine::Routine UICoins::PopCoin(float delay, engine::Vec3 fromPos, engine::Vec3 delta) {
  // Counted before the wait, so coins still queued are in flight too; each early exit below has to
  // take its count back.
  ++inFlight_;
  if (delay > 0) co_await engine::WaitForSeconds{delay};
  UIMoveToTarget* prefab = poppingCurrencyPrefab.Get();
  if (!prefab) {
    --inFlight_;
    co_return;
  }
  UIMoveToTarget* coin = TAMRIK::PellorToolkit::Pooling::PoolsManager::InstantiatePrefab(
      *prefab, poppingCont.Get(), engine::Vec3{0, 0, 0}, engine::Quat::Identity(), false);
  if (!coin) {
    --inFlight_;
    co_return;
  }
  // Each coin approaches the counter along a slightly different path.
  std::vector<engine::Keyframe> keys = coin->xCurve.keys;
  if (!keys.empty()) {
    // Only the slope into the last key varies, so the curve keeps its key times and values.
    keys.back().inTangent = engine::RandomSource::Range(0.0f, 5.0f);
    coin->xCurve.keys = keys;
  }
  if (auto* rect = coin->GetComponent<engine::RectTransform>())
    TAMRIK::PellorToolkit::UIUtils::AlignToWorldPosition(fromPos + delta, rect);
  coin->target = currencyTargetPos;
  coin->gameObject().SetActive(true);
  // The arrival belongs to this flight: the listener ends with its first call.
  auto arrival = std::make_shared<engine::Connection>();
  // Held weakly in effect: the display is looked up again on arrival and may be gone by then.
  engine::Ref<UICoins> self = this;
  *arrival = coin->onMoveDone.Subscribe(*this, [self, arrival, coinRef = engine::Ref<UIMoveToTarget>(coin)] {
    UICoins* display = self.Get();
    // Done before the display is checked, so a pooled coin never carries this listener into its
    // next flight, where it would count a second arrival.
    if (UIMoveToTarget* c = coinRef.Get()) c->onMoveDone.Unsubscribe(*arrival);
    if (!display) return;
    --display->inFlight_;
    ++display->arrived_;
    display->collectCoinDoneSFX.Play(&display->transform());
  });
  coin->StartMove();
}
