// Names of the device languages and the mapping from platform language codes to them.
#include "toolkit/localization/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>

namespace TAMRIK::PellorToolkit::Localization {

namespace {

// Indexed by the enum's number, so the order must match SystemLanguage: French is 14, Unknown 42,
// Hindi 43. A new language needs its name at its own position and a larger array size; a size
// raised without a name leaves a null pointer there.
constexpr std::array<const char*, 44> kNames = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown",    "Hindi"};

// One row of the code table. Codes must be lower case, because the search compares them with a
// lowered code. Several codes may share a language, as "he" and "iw" do for Hebrew.
struct CodeEntry {
  const char* code;
  SystemLanguage language;
};

// ISO 639-1 codes, plus the few two- and three-letter codes platforms also report.
constexpr CodeEntry kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},    {"hi", SystemLanguage::Hindi},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // above 127 give where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
  const auto i = static_cast<std::int32_t>(language);
  // The enum can hold any 32-bit number, for instance one read from a file, so the range is
  // checked before indexing: 44 or -1 gives "Unknown", the same name as the real value 42.
  if (i < 0 || i >= static_cast<std::int32_t>(kNames.size())) return "Unknown";
  return kNames[static_cast<std::size_t>(i)];
}

// Splits the code at its first separator, then treats Chinese by script and region and looks up
// every other language by its language part alone: "pt_BR.UTF-8" splits into "pt" and "br.utf-8"
// and gives Portuguese.
SystemLanguage SystemLanguageFromCode(std::string_view code) {
  const std::string lower = Lower(code);
  const std::size_t cut = lower.find_first_of("-_.@");
  const std::string lang = lower.substr(0, cut);
  // Without a separator, cut is npos and cut + 1 would wrap to 0, making rest the whole code
  // instead of nothing.
  const std::string rest = cut == std::string::npos ? std::string() : lower.substr(cut + 1);
  if (lang == "zh") {
    // The script wins over the region: zh-Hant-CN is still traditional.
    if (rest.starts_with("hant")) return SystemLanguage::ChineseTraditional;
    // Tested before the region for the same reason: zh-Hans-HK is simplified. Prefixes are
    // compared because more may follow, as in "hant-tw" or "tw.utf-8".
    if (rest.starts_with("hans")) return SystemLanguage::ChineseSimplified;
    if (rest.starts_with("tw") || rest.starts_with("hk") || rest.starts_with("mo"))
      return SystemLanguage::ChineseTraditional;
    // Covers plain "zh" as well as other regions such as zh-CN and zh-SG. The general value
    // Chinese is never returned from here, so a locale stored with it is not matched by equality
    // with this result.
    return SystemLanguage::ChineseSimplified;
  }
  // The whole language part must match, so "fil" is not taken for "fi".
  for (const CodeEntry& e : kCodes)
    if (lang == e.code) return e.language;
  // Also the result for an empty code or one that starts with a separator, since no row has an
  // empty code.
  return SystemLanguage::Unknown;
}

}  // namespace TAMRIK::PellorToolkit::Localization
