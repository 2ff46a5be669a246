// SystemLanguage: the device languages a locale can serve, in the platform's numbering, which
// locale files store; plus the mapping from a language code ("fr", "pt-BR") to it.
#pragma once

#include <cstdint>
#include <string_view>

namespace TAMRIK::PellorToolkit::Localization {

/// Stored as its number in locale files, so the values never change.
enum class SystemLanguage : std::int32_t {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
  // Appended after the platform's list, so every earlier number keeps its meaning.
  Hindi = 43,
};

/// "French", "ChineseSimplified"; "Unknown" for a number outside the list.
const char* SystemLanguageName(SystemLanguage language);

/// The language of a code as platforms report it: an ISO 639 language with an optional region
/// or script ("fr", "fr_CA", "pt-BR", "zh-Hant"), any case. Chinese without a script or region
/// is ChineseSimplified except for Taiwan, Hong Kong and Macau. Unknown when not in the list.
SystemLanguage SystemLanguageFromCode(std::string_view code);

}  // namespace TAMRIK::PellorToolkit::Localization
