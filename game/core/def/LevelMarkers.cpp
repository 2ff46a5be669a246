// The level markers' behaviour: a target taken by the runner is hidden for good.
#include "game/core/def/LevelMarkers.h"

#include "engine/core/GameObject.h"

void SampleTarget::Consume() {
  consumed_ = true;
  gameObject().SetActive(false);
}
