// Web addresses: a strict parser for absolute http(s) addresses and the open-in-browser
// service, which opens https addresses only (in the system browser; headless it only logs).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The parts of an absolute address "scheme://host[:port]/path[?query][#fragment]".
struct UrlParts {
  /// Lower case.
  std::string scheme;
  /// Lower case.
  std::string host;
  int port = -1;
  std::string path;
  std::string query;
  std::string fragment;
};

/// Static. Main thread only.
class Url {
 public:
  /// The address's parts, or nothing when it is not an absolute address with a host made of
  /// letters, digits, '-' and '.' only: user names ('@'), spaces, control characters and
  /// backslashes are refused, so the host read here is the host a browser would go to.
  static std::optional<UrlParts> Parse(std::string_view address);
  /// Opens an https address in the system browser. Anything else is refused with a warning
  /// and not opened. False when refused or the platform could not open it.
  static bool Open(const std::string& address);
  /// Who opens accepted addresses: the window installs the system browser; without one (headless)
  /// the address is only logged. Empty goes back to logging.
  static void SetOpener(std::function<bool(const std::string&)> opener);
  /// The system browser through SDL, for SetOpener.
  static bool OpenInSystemBrowser(const std::string& address);
};

}  // namespace engine
