// Shortest float text: the standard library's when it has floating-point to_chars, otherwise
// the fewest printf digits that read back to the same value, laid out as to_chars would.
#include "engine/math/FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <version>

namespace engine {

namespace {

// The fewest significant digits (1 to 17) whose "%.*e" text reads back as value; the text in out.
template <class T>
int ShortestDigits(T value, char (&out)[40]) {
  for (int precision = 0; precision < 17; ++precision) {
    std::snprintf(out, sizeof out, "%.*e", precision, static_cast<double>(value));
    const T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(out, nullptr))
                                              : static_cast<T>(std::strtod(out, nullptr));
    if (back == value) return precision + 1;
  }
  std::snprintf(out, sizeof out, "%.16e", static_cast<double>(value));
  return 17;
}

// printf writes at least two exponent digits ("e+05"); to_chars as well, so the text stands.
char* Copy(char* first, char* last, const std::string& text) {
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(last - first));
  std::memcpy(first, text.data(), n);
  return first + n;
}

}  // namespace

char* ShortestScientificByPrintf(char* first, char* last, double value) {
  char text[40];
  ShortestDigits(value, text);
  return Copy(first, last, text);
}

char* ShortestTextByPrintf(char* first, char* last, float value) {
  char text[40];
  ShortestDigits(value, text);
  // Split "-d.ddde±xx" into sign, digits and exponent, then lay the digits out plainly.
  std::string sign, digits;
  const char* p = text;
  if (*p == '-') sign = "-", ++p;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits.push_back(*p);
  const int exponent = std::atoi(p + 1);
  std::string plain;
  const int k = static_cast<int>(digits.size());
  if (exponent >= k - 1) {
    // A whole number: to_chars writes its exact digits (same count as the shortest ones padded).
    char whole[48];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
    plain = whole;
  } else if (exponent >= 0) {
    plain = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  } else {
    plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  std::string scientific = digits.substr(0, 1);
  if (k > 1) scientific += "." + digits.substr(1);
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  scientific += exponentText;
  // The shorter one; plain decimals on a tie, as to_chars.
  return Copy(first, last, sign + (plain.size() <= scientific.size() ? plain : scientific));
}

#if defined(__cpp_lib_to_chars)

char* ShortestScientific(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::scientific).ptr;
}

char* ShortestText(char* first, char* last, float value) { return std::to_chars(first, last, value).ptr; }

#else

char* ShortestScientific(char* first, char* last, double value) {
  return ShortestScientificByPrintf(first, last, value);
}

char* ShortestText(char* first, char* last, float value) { return ShortestTextByPrintf(first, last, value); }

#endif

}  // namespace engine
