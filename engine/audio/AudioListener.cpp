// AudioListener: which listener is live.
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
// Kept in the order listeners were enabled; the front one is live. A function-local static exists
// by the time the first caller needs it.
std::vector<AudioListener*>& Live() {
  static std::vector<AudioListener*> live;
  return live;
}
}  // namespace

AudioListener* AudioListener::Active() { return Live().empty() ? nullptr : Live().front(); }

void AudioListener::OnEnabled() { Live().push_back(this); }

void AudioListener::OnDisabled() {
  auto& live = Live();
  // Erasing the front promotes the next listener enabled; the order of the others is kept.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void AudioListener::OnFocusChanged(bool focused) {
  if (AudioSystem* s = AudioSystem::Current()) s->SetFocused(focused);
}

}  // namespace engine
