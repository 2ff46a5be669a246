// The hidden panel's toggle: the tap series, the password lock and libsodium's hash check.
#include "toolkit/ui/UIDebugToggle.h"

#include <sodium.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace TAMRIK::PellorToolkit::UI {

namespace {

// Opens and closes a panel whose locked part needs a password checked against a stored Argon2
// hash. Creation sets the lock, closes the panel and connects the buttons. Taps, a long hold and a
// right password then all go through SetEnabled, which picks the objects to show from the lock and
// the requested state. A hash must pass the cost check before libsodium verifies a word with it.
bool SodiumReady() {
  // sodium_init gives 0 on success, 1 when already initialized and -1 on failure; the first result
  // is kept, so a failure is not retried.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Reads "<name>=<digits>" at the front of text, up to end, into value; false when it is not
// there or has more digits than any cost could need.
bool ReadParameter(std::string_view& text, std::string_view name, char end, std::uint64_t& value) {
  // The name must match before the second substr runs, which guarantees its start is within text.
  // With name "m" and end ',', "m=65536,t=2" yields 65536 and leaves "t=2".
  if (text.substr(0, name.size()) != name || text.substr(name.size(), 1) != "=") return false;
  text.remove_prefix(name.size() + 1);
  value = 0;
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    // Stopping at 12 digits keeps value below 10^12, so the 64-bit arithmetic cannot overflow.
    if (digits == 12) return false;
    value = value * 10 + static_cast<std::uint64_t>(text[digits] - '0');
    ++digits;
  }
  if (digits == 0 || text.substr(digits, 1) != std::string_view(&end, 1)) return false;
  text.remove_prefix(digits + 1);
  return true;
}

}  // namespace

bool UIDebugToggle::HashCostAllowed(std::string_view hash) {
  // "$argon2id$v=19$m=65536,t=2,p=1$salt$hash" (or "$argon2i$"): m in KiB, t passes, p lanes.
  for (std::string_view prefix : {std::string_view("$argon2id$"), std::string_view("$argon2i$")})
    if (hash.substr(0, prefix.size()) == prefix) {
      hash.remove_prefix(prefix.size());
      std::uint64_t version = 0, memory = 0, passes = 0, lanes = 0;
      // The version may be absent; when present it must parse, but its number is not compared.
      if (hash.substr(0, 2) == "v=" && !ReadParameter(hash, "v", '$', version)) return false;
      // Each call consumes its part of hash, so the order m, t, p is fixed. m=65536,t=2,p=1
      // passes; m=262144 exceeds 131072 and is refused.
      return ReadParameter(hash, "m", ',', memory) && ReadParameter(hash, "t", ',', passes) &&
             ReadParameter(hash, "p", '$', lanes) && memory <= kMaxHashMemoryKiB && passes <= kMaxHashPasses &&
             lanes == 1;
    }
  return false;
}

std::optional<std::string> UIDebugToggle::HashPassword(std::string_view word) {
  if (!SodiumReady()) return std::nullopt;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, word.data(), word.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return std::nullopt;
  return std::string(out);
}

bool UIDebugToggle::VerifyPassword(const std::string& hash, std::string_view word) {
  // The size limit leaves room for the terminating zero within libsodium's string length.
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES || !HashCostAllowed(hash) || !SodiumReady()) return false;
  return crypto_pwhash_str_verify(hash.c_str(), word.data(), word.size()) == 0;
}

void UIDebugToggle::OnCreated() {
  passwordLocked = engine::Application::IsDevMode() ? lockInEditor : true;
  if (passwordLocked && passwordHash.rfind("$argon2", 0) != 0)
    engine::Log::Info(passwordHash.empty()
                          ? "UIDebugToggle: no password hash set; the locked panel stays locked"
                          : "UIDebugToggle: the password setting is not a hash made by runner --hash-password; "
                            "the locked panel stays locked",
                      this);
  else if (passwordLocked && !HashCostAllowed(passwordHash))
    engine::Log::Warning("UIDebugToggle: the password hash asks more than " + std::to_string(kMaxHashPasses) +
                             " passes over " + std::to_string(kMaxHashMemoryKiB / 1024) +
                             " MiB or is damaged; it is not checked and the locked panel stays locked",
                         this);
  // Needs passwordLocked already set, since the toggle's alpha depends on it.
  SetEnabled(false);
  if (engine::CanvasGroup* group = debugToggle.Get())
    if (auto* button = group->gameObject().GetComponent<engine::Button>())
      button->onClick.AddListener(*this, [this] { ToggleClicked(); });
  if (engine::Button* submit = passSumbitButton.Get()) submit->onClick.AddListener(*this, [this] { SubmitPassword(); });
  // A hold replaces the tap series only: with the lock on, it still leads to the password panel.
  if (UIHoldButton* hold = holdUnlockButton.Get()) hold->onHold.AddListener(*this, [this] { SetEnabled(true); });
}

void UIDebugToggle::SetEnabled(bool enabled) {
  if (engine::GameObject* o = lockedPanel.Get()) o->SetActive(enabled && !passwordLocked);
  if (engine::GameObject* o = passwordPanel.Get()) o->SetActive(enabled && passwordLocked);
  if (engine::GameObject* o = nonLockedPanel.Get()) o->SetActive(enabled);
  if (engine::CanvasGroup* group = debugToggle.Get())
    group->alpha = enabled || (!passwordLocked && !forceUnlockHideToggle) ? 1.0f : 0.0f;
  // Unlocking an open panel swaps its password part for the locked part without raising the signal
  // again. isVisible is updated first, so listeners read the new state.
  const bool changed = isVisible != enabled;
  isVisible = enabled;
  if (changed) onVisibleChanged.Invoke(enabled);
}

void UIDebugToggle::ToggleClicked() {
  if (isVisible) {
    SetEnabled(false);
    return;
  }
  if (!passwordLocked) {
    SetEnabled(true);
    return;
  }
  // A series of taps on real time: a paused game (time scale 0) still opens the panel.
  const float now = engine::Time::UnscaledTime();
  // The limit applies between neighbouring taps, not to the whole series: with 4 taps and 0.25 s,
  // taps at 10.0, 10.2, 10.4 and 10.6 count 1 to 4 and open the panel, while a longer gap restarts
  // at 1.
  if (now - lastTryOpenTime > maxTryOpenDt)
    tryOpenCount = 1;
  else
    ++tryOpenCount;
  if (tryOpenCount >= tryOpenTapCount) SetEnabled(true);
  lastTryOpenTime = now;
}

void UIDebugToggle::SubmitPassword() {
  engine::InputField* input = passInput.Get();
  if (!input) return;
  std::string typed = input->text();
  const bool right = VerifyPassword(passwordHash, typed);
  sodium_memzero(typed.data(), typed.size());
  // Emptied after every try, so the word never stays on the screen or in the field.
  input->SetText("");
  if (!right) return;
  // Cleared before SetEnabled, which reads it to choose the panel. Closing does not set it again,
  // so later openings need one tap and no password.
  passwordLocked = false;
  SetEnabled(true);
}

}  // namespace TAMRIK::PellorToolkit::UI
