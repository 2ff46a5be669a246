// Pseudo-locales for trying layouts out: made at run time from a real locale, one with every
// text accented and 40% longer ("en-XA"), one with every text right to left ("ar-XB").
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/localization/LocaleDef.h"

namespace TAMRIK::PellorToolkit::Localization {

enum class PseudoLocaleKind { Accented, RightToLeft };

/// The pseudo-locale a language code names ("en-XA", "ar-XB", any case), or none.
std::optional<PseudoLocaleKind> PseudoLocaleFromCode(std::string_view code);

/// text made pseudo: Accented turns every Latin letter into an accented one and pads the text
/// to 40% more characters between brackets; RightToLeft makes the paragraph right to left and
/// shows each run of letters mirrored. Placeholders ("{0}") and rich-text tags are kept.
std::string PseudoLocalize(std::string_view text, PseudoLocaleKind kind);

/// A locale with every text of source made pseudo, serving the same language.
std::unique_ptr<LocaleDef> MakePseudoLocale(const LocaleDef& source, PseudoLocaleKind kind);

}  // namespace TAMRIK::PellorToolkit::Localization
