// LocalizationUtils: the lookup of a text key in a locale, and the numbered-placeholder
// formatting ("{0} pts") that localized formats and counters use.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace TAMRIK::PellorToolkit::Localization {

class LocaleDef;

class LocalizationUtils {
 public:
  /// "" for an empty key (even without a locale); "#####" without a locale; the key's text;
  /// or "#key#" when the locale lacks the key (exact, case-sensitive match).
  static std::string Localize(const LocaleDef* locale, std::string_view key);

  /// Replaces "{0}", "{1}", ... in format by args (an optional ",width" aligns: negative to the
  /// left; a ":format" suffix after it is accepted and ignored); "{{" and "}}" stand for braces. False,
  /// with out unchanged, when a brace is unmatched, a placeholder is not a number, or it
  /// names an argument args lacks (or asks for a width over 1024).
  static bool Format(std::string_view format, std::span<const std::string> args, std::string& out);

 private:
  static constexpr const char* noLocale = "#####";
  static constexpr const char* empty = "";
};

}  // namespace TAMRIK::PellorToolkit::Localization
