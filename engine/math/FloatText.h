// The shortest decimal text that reads back as the same floating-point number, as the standard
// library's to_chars writes it; built by hand where that library lacks it (WebAssembly's).
#pragma once

namespace engine {

/// Writes the shortest round-trip digits of a finite value into [first, last) as "d.ddde±xx"
/// (to_chars with chars_format::scientific); returns the end of the text.
char* ShortestScientific(char* first, char* last, double value);
/// Writes the shortest round-trip text of a finite value into [first, last), plain decimals or
/// an exponent, whichever is shorter (to_chars without a format); returns the end.
char* ShortestText(char* first, char* last, float value);

/// The same texts made from printf's digits, which the two above use where to_chars lacks
/// floating point; callable everywhere, so tests hold them against to_chars.
char* ShortestScientificByPrintf(char* first, char* last, double value);
char* ShortestTextByPrintf(char* first, char* last, float value);

}  // namespace engine
