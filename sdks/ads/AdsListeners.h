// The advertising network's callback interfaces and result codes: initialization reports, the
// four reports every registered show listener receives, and the banner's load options.
#pragma once

#include <functional>
#include <string>

namespace PellorAds {

enum class ShowResult { Finished, Skipped, Failed };

enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
/// The code's name as written here ("InternalError").
const char* InitializationErrorName(InitializationError error);

enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

class IInitializationListener {
 public:
  virtual ~IInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

/// Receives the reports of every show while it is registered, whichever show they belong to.
class IShowListener {
 public:
  virtual ~IShowListener() = default;
  virtual void OnAdReady(const std::string& placementId) = 0;
  virtual void OnShowStarted(const std::string& placementId) = 0;
  virtual void OnAdError(const std::string& message) = 0;
  virtual void OnShowFinished(const std::string& placementId, ShowResult result) = 0;
};

struct BannerLoadOptions {
  std::function<void()> loadCallback;
  std::function<void(const std::string& message)> errorCallback;
};

}  // namespace PellorAds
