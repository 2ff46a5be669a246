// TextWrapper: writes one text into every label of its object and the objects below it,
// whichever of the two label kinds (basic or rich text) they are; counters and localized
// labels write through it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

class TextWrapper : public engine::Component {
 public:
  /// Basic labels written by the wrapper (rich-text labels are in tmTexts, never here).
  std::vector<engine::Ref<engine::Text>> uiTexts;
  std::vector<engine::Ref<engine::RichText>> tmTexts;

  template <class V>
  void Fields(V& v) {
    v("autoFind", autoFind_);
    v("uiTexts", uiTexts);
    v("tmTexts", tmTexts);
  }

  /// The last text set.
  const std::string& text() const { return text_; }
  /// Stores value and sets it on every label of tmTexts, then of uiTexts (labels since
  /// destroyed are skipped).
  void SetText(const std::string& value);

 protected:
  void OnCreated() override;

 private:
  /// With autoFind, replaces both lists once by the labels on active objects of this subtree.
  void FindLabels();

  // Finding the labels by lookup replaces the lists set in the scene.
  bool autoFind_ = true;
  bool autoFindDone_ = false;
  std::string text_;
};
