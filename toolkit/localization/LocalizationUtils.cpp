// Key lookup with its visible fallbacks, and composite formatting over string arguments.
#include "toolkit/localization/LocalizationUtils.h"

#include <charconv>
#include <cstdlib>

#include "toolkit/localization/LocaleDef.h"

namespace TAMRIK::PellorToolkit::Localization {

std::string LocalizationUtils::Localize(const LocaleDef* locale, std::string_view key) {
  if (key.empty()) return empty;
  if (!locale) return noLocale;
  const std::string k(key);
  auto it = locale->keys.find(k);
  if (it != locale->keys.end()) return it->second;
  return "#" + k + "#";
}

namespace {

constexpr long kMaxWidth = 1024;

bool ParseInt(std::string_view s, long& value) {
  // Leading and trailing blanks are allowed inside a placeholder, as in "{0, 5}".
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return false;
  const char* first = s.data();
  if (*first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), value);
  return ec == std::errc() && ptr == s.data() + s.size();
}

}  // namespace

bool LocalizationUtils::Format(std::string_view format, std::span<const std::string> args, std::string& out) {
  std::string result;
  result.reserve(format.size() + 16);
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        result += '}';
        ++i;
        continue;
      }
      return false;
    }
    if (c != '{') {
      result += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      result += '{';
      ++i;
      continue;
    }
    const std::size_t close = format.find('}', i + 1);
    if (close == std::string_view::npos) return false;
    std::string_view item = format.substr(i + 1, close - i - 1);
    // What follows ':' (a number format) is not interpreted: the arguments are already text.
    if (std::size_t colon = item.find(':'); colon != std::string_view::npos) item = item.substr(0, colon);
    if (item.find('{') != std::string_view::npos) return false;
    long index = -1;
    long width = 0;
    if (std::size_t comma = item.find(','); comma != std::string_view::npos) {
      if (!ParseInt(item.substr(0, comma), index) || !ParseInt(item.substr(comma + 1), width)) return false;
    } else if (!ParseInt(item, index)) {
      return false;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= args.size()) return false;
    // A width is for lining up short texts; a huge one is a broken format, not a request.
    if (width > kMaxWidth || width < -kMaxWidth) return false;
    const std::string& arg = args[static_cast<std::size_t>(index)];
    const std::size_t pad = static_cast<std::size_t>(std::labs(width));
    if (width > 0 && arg.size() < pad) result.append(pad - arg.size(), ' ');
    result += arg;
    if (width < 0 && arg.size() < pad) result.append(pad - arg.size(), ' ');
    i = close;
  }
  out = std::move(result);
  return true;
}

}  // namespace TAMRIK::PellorToolkit::Localization
