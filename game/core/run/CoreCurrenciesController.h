// The coins won during one run: counted as they are won and handed on at once with the object
// they came from, and multiplied at most once per run by the definition's multiplier.
#pragma once

#include "engine/core/Transform.h"
#include "engine/events/Signal.h"
#include "game/core/def/CoreDef.h"

class CoreCurrenciesController {
 public:
  /// Raised at every win with the coins won and the object they came from (may be null).
  engine::Signal<int, engine::Transform*> onWinCurrencies;
  /// Raised once the run's coins were multiplied.
  engine::Signal<> onMultiplyCurrencies;

  /// The coin tuning, as last given to Setup (a default record before).
  const CoreCurrenciesDef& Def() const { return def; }
  int CurrenciesWon() const { return currenciesWon; }
  bool CurrenciesMultiplied() const { return currenciesMultiplied; }

  /// Keeps a copy of the coin tuning.
  void Setup(const CoreCurrenciesDef& currenciesDef);
  /// Zeroes the run's coins and allows a new multiplication.
  void Reset();
  /// Counts count more coins, then announces them.
  void WinCurrency(int count, engine::Transform* from);
  /// Once per run: wins (currencyMultiplier - 1) times the coins won so far, so listeners get
  /// only the extra coins, then raises onMultiplyCurrencies. Later calls do nothing until Reset.
  void MultiplyCurrencies(engine::Transform* from);

 private:
  CoreCurrenciesDef def;
  int currenciesWon = 0;
  bool currenciesMultiplied = false;
};
