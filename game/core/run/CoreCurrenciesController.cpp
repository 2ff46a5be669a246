// The run's coin counter and its one-time multiplication.
// A multiplier below 1 takes coins away again; that is the tuning's choice, not guarded here.
#include "game/core/run/CoreCurrenciesController.h"

void CoreCurrenciesController::Setup(const CoreCurrenciesDef& currenciesDef) { def = currenciesDef; }

void CoreCurrenciesController::Reset() {
  currenciesWon = 0;
  currenciesMultiplied = false;
}

void CoreCurrenciesController::WinCurrency(int count, engine::Transform* from) {
  currenciesWon += count;
  onWinCurrencies.Invoke(count, from);
}

void CoreCurrenciesController::MultiplyCurrencies(engine::Transform* from) {
  if (currenciesMultiplied) return;
  WinCurrency((def.currencyMultiplier - 1) * currenciesWon, from);
  currenciesMultiplied = true;
  onMultiplyCurrencies.Invoke();
}
