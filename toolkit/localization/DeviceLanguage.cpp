// The device language as the toolkit sees it: the platform's answer unless a test replaced it.
#include "toolkit/localization/DeviceLanguage.h"

#include <utility>

namespace TAMRIK::PellorToolkit::Localization {

namespace {

DeviceLanguage::Source& Override() {
  static DeviceLanguage::Source source;
  return source;
}

SystemLanguage FromPlatform() { return SystemLanguage::Unknown; }

}  // namespace

SystemLanguage DeviceLanguage::Current() { return Override() ? Override()() : FromPlatform(); }

void DeviceLanguage::SetSource(Source source) { Override() = std::move(source); }

}  // namespace TAMRIK::PellorToolkit::Localization
