// UIDebugToggle: keeps a testers' panel out of sight behind an invisible button that opens it
// after a quick series of taps, with the panel's powerful half locked behind a password.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "toolkit/ui/UIHoldButton.h"

namespace TAMRIK::PellorToolkit::UI {

class UIDebugToggle : public engine::Component {
 public:
  /// Keep the toggle invisible while the panel is closed, even once unlocked.
  bool forceUnlockHideToggle = false;
  /// Raised with true when the panel opens and false when it closes; not stored with the scene.
  engine::Signal<bool> onVisibleChanged;

  template <class V>
  void Fields(V& v) {
    v("debugToggle", debugToggle);
    v("nonLockedPanel", nonLockedPanel);
    v("lockedPanel", lockedPanel);
    v("lockInEditor", lockInEditor);
    v("tryOpenTapCount", tryOpenTapCount);
    v("maxTryOpenDt", maxTryOpenDt);
    v("passwordPanel", passwordPanel);
    v("passwordHash", passwordHash);
    v("holdUnlockButton", holdUnlockButton);
    v("passInput", passInput);
    v("passSumbitButton", passSumbitButton);
    v("forceUnlockHideToggle", forceUnlockHideToggle);
  }

  void SetEnabled(bool enabled);
  void ToggleClicked();
  /// Checks the typed word against passwordHash, then empties the field, right or wrong.
  void SubmitPassword();

  /// Replaces the unlock setting by a value made by HashPassword (tools and tests).
  void SetPasswordHash(std::string hash) { passwordHash = std::move(hash); }
  bool IsVisible() const { return isVisible; }
  bool IsPasswordLocked() const { return passwordLocked; }

  /// The value for passwordHash: a salted Argon2id hash of word in libsodium's text form
  /// (parameters and salt included); nothing when the library cannot hash.
  static std::optional<std::string> HashPassword(std::string_view word);
  /// Whether word matches hash; a hash that is empty, not in libsodium's form or above the
  /// allowed cost matches nothing.
  static bool VerifyPassword(const std::string& hash, std::string_view word);

  /// The most a stored hash may ask of a check, which runs on the main thread when Submit is
  /// tapped: 4 passes over 128 MiB (HashPassword makes 2 passes over 64 MiB).
  static constexpr std::uint64_t kMaxHashPasses = 4;
  static constexpr std::uint64_t kMaxHashMemoryKiB = 128 * 1024;
  /// Whether hash is an Argon2 hash in libsodium's text form whose passes and memory are within
  /// the limits above (and one lane, all libsodium checks), read before any hashing.
  static bool HashCostAllowed(std::string_view hash);

 protected:
  void OnCreated() override;

 private:
  engine::Ref<engine::CanvasGroup> debugToggle;
  engine::Ref<engine::GameObject> nonLockedPanel;
  engine::Ref<engine::GameObject> lockedPanel;
  bool lockInEditor = false;
  int tryOpenTapCount = 4;
  float maxTryOpenDt = 0.25f;
  engine::Ref<engine::GameObject> passwordPanel;
  bool passwordLocked = true;
  // Only the hash of the unlock word is kept: content and memory never hold the word itself.
  std::string passwordHash;
  engine::Ref<UIHoldButton> holdUnlockButton;
  engine::Ref<engine::InputField> passInput;
  // Spelled so on purpose: the scenes store the field under this name.
  engine::Ref<engine::Button> passSumbitButton;
  float lastTryOpenTime = 0;
  int tryOpenCount = 0;
  bool isVisible = false;
};

}  // namespace TAMRIK::PellorToolkit::UI
