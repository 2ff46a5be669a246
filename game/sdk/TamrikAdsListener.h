// One show's listener on the ad network: turns the network's first finish or error report
// after its registration into one AdResult for the show's requester, then unregisters.
#pragma once

#include <memory>
#include <string>

#include "game/sdk/AdResult.h"
#include "sdks/ads/AdsListeners.h"

namespace TAMRIK::TamrikBrisal::Ads {

class TamrikAdsListener : public PellorAds::IShowListener {
 public:
  AdCallback callback;

  /// Stores callback and registers the new listener with the ad network, which keeps it alive.
  static std::shared_ptr<TamrikAdsListener> Create(AdCallback callback);
  /// Takes the listener off the network; it reports nothing afterwards.
  void Unregister();

  void OnAdReady(const std::string&) override {}
  void OnShowStarted(const std::string&) override {}
  void OnAdError(const std::string& message) override;
  void OnShowFinished(const std::string& placementId, PellorAds::ShowResult result) override;

  explicit TamrikAdsListener(AdCallback cb) : callback(std::move(cb)) {}

 private:
  void Report(AdResult result);
  bool done_ = false;
};

}  // namespace TAMRIK::TamrikBrisal::Ads
