// RichText: a label whose text carries <b>, <i>, <color=#RRGGBB> and <size=N> tags (closed by
// </b>, </i>, </color>, </size>). An unknown or broken tag is shown as written.
#pragma once

#include "engine/ui/Text.h"

namespace engine {

class RichText : public Text {
 public:
  bool richText() const override { return true; }
};

}  // namespace engine
