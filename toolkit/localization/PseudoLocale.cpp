// Pseudo-localisation of texts: accented and longer, or right to left.
#include "toolkit/localization/PseudoLocale.h"

#include <array>
#include <cctype>

namespace TAMRIK::PellorToolkit::Localization {
namespace {

// One accented look-alike for each Latin letter, lower then upper case.
constexpr std::array<const char*, 26> kLower = {"å", "ƀ", "ç", "ď", "é", "ƒ", "ĝ", "ĥ", "î", "ĵ", "ķ", "ļ", "ɱ",
                                                "ñ", "ö", "þ", "ǫ", "ŕ", "š", "ţ", "û", "ṽ", "ŵ", "ẋ", "ý", "ž"};
// Both tables are indexed by distance from the first letter, so the order must stay alphabetical.
// The entries are strings because each accented letter takes several bytes in UTF-8.
constexpr std::array<const char*, 26> kUpper = {"Å", "Ɓ", "Ç", "Ď", "É", "Ƒ", "Ĝ", "Ĥ", "Î", "Ĵ", "Ķ", "Ļ", "Ṁ",
                                                "Ñ", "Ö", "Þ", "Ǫ", "Ŕ", "Š", "Ţ", "Û", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};
// Filler words, accented too, so padded text still breaks into lines like words do.
constexpr std::string_view kFiller = "ļöŕéɱ îþšûɱ ďöļöŕ šîţ åɱéţ ç öñšéçţéţûŕ åďîþîšçîñĝ éļîţ ";
// An invisible character of strong right-to-left direction; at the start of a text it settles the
// paragraph's direction where that is taken from the first strong character.
constexpr std::string_view kRightToLeftMark = "\u200F";
// Shows what follows right to left, even Latin letters, until the matching pop.
constexpr std::string_view kRightToLeftOverride = "\u202E";
constexpr std::string_view kPopDirectional = "\u202C";

// UTF-8 bytes after the first of a character have the form 10xxxxxx, so skipping them counts
// characters, not bytes.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of a placeholder ("{0}") or a tag ("<b>") starting at i, else 0.
std::size_t KeptSequence(std::string_view text, std::size_t i) {
  const char open = text[i];
  if (open != '{' && open != '<') return 0;
  // An opener that is never closed gives 0 and is then handled as an ordinary character.
  const std::size_t close = text.find(open == '{' ? '}' : '>', i);
  return close == std::string_view::npos ? 0 : close - i + 1;
}

std::string Accented(std::string_view text) {
  std::string out = "[";
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size();) {
    // A placeholder or tag is copied whole, since accenting the "b" of "<b>" would break the tag;
    // it counts as one character.
    if (const std::size_t kept = KeptSequence(text, i)) {
      out += text.substr(i, kept);
      i += kept;
      ++characters;
      continue;
    }
    const char c = text[i];
    if (c >= 'a' && c <= 'z')
      out += kLower[static_cast<std::size_t>(c - 'a')];
    else if (c >= 'A' && c <= 'Z')
      out += kUpper[static_cast<std::size_t>(c - 'A')];
    else
      out += c;
    if (!IsContinuation(c)) ++characters;
    ++i;
  }
  // 40% more characters, the brackets counted among them.
  const std::size_t target = (characters * 14 + 9) / 10;
  // The brackets. "Play" has 4 characters, target 6, so they suffice; "Settings" has 8, target 12,
  // so a space and one filler character are added too.
  std::size_t added = 2;
  if (target > characters + added) out += ' ', ++added;
  // Whole characters of the filler, never half of a multi-byte one.
  for (std::size_t f = 0; characters + added < target; ++added) {
    std::size_t end = f + 1;
    while (end < kFiller.size() && IsContinuation(kFiller[end])) ++end;
    out += kFiller.substr(f, end - f);
    // Wraps to the start of the filler when a long text uses it up.
    f = end % kFiller.size();
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out += "]";
  return out;
}

// Opens an override before each run of ASCII letters and closes it after: "Hi {0}" becomes mark,
// override, "Hi", pop, " {0}". Placeholders and tags stay outside the override, so their
// characters are not reversed.
std::string RightToLeft(std::string_view text) {
  std::string out(kRightToLeftMark);
  bool inLetters = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t kept = KeptSequence(text, i);
    const bool letter = !kept && std::isalpha(static_cast<unsigned char>(text[i]));
    if (letter != inLetters) {
      out += letter ? kRightToLeftOverride : kPopDirectional;
      inLetters = letter;
    }
    const std::size_t take = kept ? kept : 1;
    out += text.substr(i, take);
    i += take;
  }
  // A text ending in a letter still has its override open; unclosed, it would also reverse
  // whatever is appended later.
  if (inLetters) out += kPopDirectional;
  return out;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<PseudoLocaleKind> PseudoLocaleFromCode(std::string_view code) {
  const std::string lower = Lower(code);
  if (lower == "en-xa" || lower == "en_xa") return PseudoLocaleKind::Accented;
  if (lower == "ar-xb" || lower == "ar_xb") return PseudoLocaleKind::RightToLeft;
  return std::nullopt;
}

std::string PseudoLocalize(std::string_view text, PseudoLocaleKind kind) {
  // An empty text stays empty; otherwise it would come back as "[]" or as a lone direction mark.
  if (text.empty()) return {};
  return kind == PseudoLocaleKind::Accented ? Accented(text) : RightToLeft(text);
}

// The caller owns the result, a separate copy that does not follow later changes to source. Keys
// stay as they are, so lookups work unchanged; only the language, the new code and the texts are
// filled in.
std::unique_ptr<LocaleDef> MakePseudoLocale(const LocaleDef& source, PseudoLocaleKind kind) {
  auto locale = std::make_unique<LocaleDef>();
  locale->language = source.language;
  locale->languageCode = kind == PseudoLocaleKind::Accented ? "en-XA" : "ar-XB";
  for (const auto& [key, text] : source.keys) locale->keys[key] = PseudoLocalize(text, kind);
  return locale;
}

}  // namespace TAMRIK::PellorToolkit::Localization
