// Label lookup and writing for TextWrapper.
#include "toolkit/ui/TextWrapper.h"

#include "engine/core/GameObject.h"

void TextWrapper::OnCreated() { FindLabels(); }

void TextWrapper::FindLabels() {
  if (!autoFind_ || autoFindDone_) return;
  autoFindDone_ = true;
  uiTexts.clear();
  tmTexts.clear();
  // Only objects active now are searched: a wrapper first used while hidden finds nothing
  // and keeps that answer, so later writes stay cheap.
  std::vector<engine::Text*> labels;
  gameObject().GetComponentsInChildren(labels);
  for (engine::Text* label : labels) {
    if (auto* rich = dynamic_cast<engine::RichText*>(label))
      tmTexts.emplace_back(rich);
    else
      uiTexts.emplace_back(label);
  }
}

void TextWrapper::SetText(const std::string& value) {
  text_ = value;
  FindLabels();
  for (const engine::Ref<engine::RichText>& label : tmTexts)
    if (label) label->SetText(text_);
  for (const engine::Ref<engine::Text>& label : uiTexts)
    if (label) label->SetText(text_);
}
