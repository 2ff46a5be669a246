// One progress marker of the in-game screen: a level number and the "Current" and "Complete"
// looks of its state machine.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class TextWrapper;
namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class UISection : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("anim", anim);
    v("levelTxt", levelTxt);
    v("levelCont", levelCont);
  }

  void Setup() {}
  /// Shows the number.
  void SetLevel(std::int64_t level);
  void Refresh(bool current, bool complete);

 private:
  engine::Ref<engine::Animator> anim;
  engine::Ref<TextWrapper> levelTxt;
  engine::Ref<engine::GameObject> levelCont;
};
