// The device language as the toolkit sees it: the platform's answer unless a test replaced it.
#include "toolkit/localization/DeviceLanguage.h"

#include <utility>

#include "engine/core/EngineContext.h"
#include "engine/platform/DeviceLanguage.h"

namespace TAMRIK::PellorToolkit::Localization {

namespace {

struct OverrideState {
  DeviceLanguage::Source source;
};
DeviceLanguage::Source& Override() { return engine::EngineContext::Current().Get<OverrideState>().source; }

// The system's preferred locale, or the command line's --lang.
SystemLanguage FromPlatform() { return SystemLanguageFromCode(engine::DeviceLanguage::Code()); }

}  // namespace

SystemLanguage DeviceLanguage::Current() { return Override() ? Override()() : FromPlatform(); }

void DeviceLanguage::SetSource(Source source) { Override() = std::move(source); }

}  // namespace TAMRIK::PellorToolkit::Localization
