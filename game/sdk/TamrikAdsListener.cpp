// The network's show reports mapped to one result per listener.
#include "game/sdk/TamrikAdsListener.h"

#include "engine/core/Log.h"
#include "sdks/ads/Advertisement.h"

namespace TAMRIK::TamrikBrisal::Ads {

std::shared_ptr<TamrikAdsListener> TamrikAdsListener::Create(AdCallback callback) {
  auto listener = std::make_shared<TamrikAdsListener>(std::move(callback));
  PellorAds::Advertisement::AddListener(listener);
  return listener;
}

void TamrikAdsListener::Unregister() {
  done_ = true;
  PellorAds::Advertisement::RemoveListener(this);
}

void TamrikAdsListener::OnAdError(const std::string& message) {
  if (done_) return;
  engine::Log::Info("Pellor Ads Error : " + message);
  Report(AdResult::Failed);
}

void TamrikAdsListener::OnShowFinished(const std::string& /*placementId*/, PellorAds::ShowResult result) {
  if (done_) return;
  Report(result == PellorAds::ShowResult::Finished  ? AdResult::Finished
         : result == PellorAds::ShowResult::Skipped ? AdResult::Skipped
                                                    : AdResult::Failed);
}

void TamrikAdsListener::Report(AdResult result) {
  // Unregistering first: the callback may start the next show, whose reports are not ours.
  Unregister();
  if (callback) callback(result);
}

}  // namespace TAMRIK::TamrikBrisal::Ads
