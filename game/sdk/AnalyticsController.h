// Reports every run's start and end through the facade, which turns them into progression
// events, sends a death event of its own for each lost run (where and of what), and gives
// the analytics SDK the application's build string.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AppController;

class AnalyticsController : public engine::Component {
 public:
  /// The scene's app controller; the run and its score are reached through it.
  engine::Ref<AppController> app;

  template <class V>
  void Fields(V& v) {
    v("app", app);
  }

  /// The current level index plus one, in decimal.
  std::string GetLevelTrackingIndex() const;
  void OnGameStarted();
  void OnGameWon();
  void OnGameOver();

  /// The ContentHash of the content folder the game loaded, which death events carry so that
  /// a heat map leaves out deaths on other content. Set once at start.
  static void SetContentHash(std::string hash);
  static const std::string& ContentHash();

  /// The score as the facade receives it: its low 32 bits as a signed value, as a float.
  static float ScoreForFacade(std::int64_t score);

 protected:
  void OnFirstFrame() override;

 private:
  void Finished(bool won);
  void SendDeath();
};
