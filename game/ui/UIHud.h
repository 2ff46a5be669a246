// The always-visible head-up display: it holds the coin display.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AppController;
class UICoins;

class UIHud : public engine::Component {
 public:
  engine::Ref<UICoins> uiCoins;

  template <class V>
  void Fields(V& v) {
    v("uiCoins", uiCoins);
  }

  void Setup(AppController* app);
};
