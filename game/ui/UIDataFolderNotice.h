// UIDataFolderNotice: tells the player once, on screen, that this copy of the game saves
// nothing, because another copy of the game already uses the same data folder, or that the
// last session ended in a crash or a hang whose report waits in the data folder.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// Sits on an object that stays active. Shows the banner from the first frame when the data
/// folder's lock was refused, for showSeconds of real time, and never again in the session.
class UIDataFolderNotice : public engine::Component {
 public:
  /// The message, kept inactive in the scene; it must take no touches.
  engine::Ref<engine::GameObject> banner;
  /// The message of a report waiting from an earlier session (one not told of before).
  engine::Ref<engine::GameObject> reportBanner;
  float showSeconds = 6;

  template <class V>
  void Fields(V& v) {
    v("banner", banner);
    v("reportBanner", reportBanner);
    v("showSeconds", showSeconds);
  }

  bool Showing() const { return hideAt_ >= 0; }

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float hideAt_ = -1;
  engine::Ref<engine::GameObject> shown_;
};
