// A progress marker's number and look.
#include "game/ui/UISection.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "toolkit/ui/TextWrapper.h"

// Passes a marker's number and state straight to its widgets and keeps no copy, so callers must
// repeat the calls when either changes. SetLevel also activates the number's container, which
// nothing here hides again.
void UISection::SetLevel(std::int64_t level) {
  if (engine::GameObject* cont = levelCont.Get()) cont->SetActive(true);
  if (TextWrapper* t = levelTxt.Get()) t->SetText(std::to_string(level));
}

void UISection::Refresh(bool current, bool complete) {
  engine::Animator* a = anim.Get();
  if (!a) return;
  a->SetBool("Current", current);
  a->SetBool("Complete", complete);
}
