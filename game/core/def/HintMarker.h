// A stretch of a section where a teaching hint shows: while the runner is on it, time is (or is
// not) slowed and a watched obstacle stands in (or clear of) the path, as the marker asks.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

class HintMarker : public engine::Component {
 public:
  /// What the time ratio must be for the hint to show.
  enum Slowed { SLOWED_ANY = 0, SLOWED_NO = 1, SLOWED_YES = 2 };
  /// Where the watched obstacle must stand, across the path.
  enum Watched { WATCHED_ANY = 0, WATCHED_CLEAR = 1, WATCHED_BLOCKING = 2 };

  /// Locale key of the hint's text; another key can be swapped in for another way to play.
  std::string hintKey;
  /// Length of the stretch along the section's run (its z), from the marker's own position.
  float length = 10;
  int slowed = SLOWED_ANY;
  /// The obstacle whose place across the path (its x in the section) the marker reads.
  engine::Ref<engine::GameObject> watch;
  int watched = WATCHED_ANY;
  /// Half the width of the path the watched obstacle blocks: its own half width and the runner's.
  float pathHalfWidth = 1.5f;

  template <class V>
  void Fields(V& v) {
    v("hintKey", hintKey);
    v("length", length);
    v("slowed", slowed);
    v("watch", watch);
    v("watched", watched);
    v("pathHalfWidth", pathHalfWidth);
  }

  /// Whether the hint shows for a runner at this world position, with time slowed or not.
  bool Applies(engine::Vec3 runnerWorld, bool timeSlowed) const;
};
