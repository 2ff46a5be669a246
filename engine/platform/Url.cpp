// Address parsing and the https-only open service.
#include "engine/platform/Url.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::function<bool(const std::string&)>& Opener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values other than EOF, so bytes above 0x7f go through
  // unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool HostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

}  // namespace

std::optional<UrlParts> Url::Parse(std::string_view address) {
  // The cast matters where char is signed: UTF-8 bytes would be negative and fail as control
  // characters. They pass here, but HostChar still refuses them in the host.
  for (char c : address)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return std::nullopt;
  const std::size_t colon = address.find("://");
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  UrlParts parts;
  parts.scheme = Lower(address.substr(0, colon));
  for (char c : parts.scheme)
    if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
  std::string_view rest = address.substr(colon + 3);
  // The authority is cut off before the '@' and ':' checks, so both characters stay legal in the
  // path, query and fragment.
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  rest = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  const std::size_t portColon = authority.find(':');
  if (portColon != std::string_view::npos) {
    std::string_view port = authority.substr(portColon + 1);
    // At most five digits keeps value at 99999 or less, so the sum cannot overflow before the
    // range check.
    if (port.empty() || port.size() > 5) return std::nullopt;
    int value = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
    parts.port = value;
    authority = authority.substr(0, portColon);
  }
  if (authority.empty() || authority.front() == '.' || authority.back() == '.') return std::nullopt;
  for (char c : authority)
    if (!HostChar(c)) return std::nullopt;
  parts.host = Lower(authority);
  // The fragment goes first because a '?' after '#' belongs to it: "/a?b#c?d" gives path "/a",
  // query "b" and fragment "c?d".
  const std::size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    parts.fragment = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  const std::size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    parts.query = std::string(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }
  parts.path = rest.empty() ? "/" : std::string(rest);
  return parts;
}

bool Url::Open(const std::string& address) {
  const std::optional<UrlParts> parts = Parse(address);
  if (!parts || parts->scheme != "https") {
    Log::Warning("Url: refused to open \"" + address + "\": only https addresses are opened");
    return false;
  }
  // Without an opener an accepted address counts as opened, so callers see the same result in a
  // headless run.
  if (!Opener()) {
    Log::Info("Url: open " + address + " (no browser in this session)");
    return true;
  }
  Log::Info("Url: open " + address);
  return Opener()(address);
}

void Url::SetOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

bool Url::OpenInSystemBrowser(const std::string& address) {
  if (SDL_OpenURL(address.c_str()) == 0) return true;
  Log::Error(std::string("Url: the system could not open the address: ") + SDL_GetError());
  return false;
}

}  // namespace engine
