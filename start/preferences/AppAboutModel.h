#pragma once

#include <string>

#include "platform/runtime/Object.h"

namespace Lumiva::Models::ApplicationSettings {

// One link of the About panel: the text shown and the web address it opens ("" when the site's
// address is not configured).
class AppAboutModel : public Platform::Runtime::Object {
 public:
  AppAboutModel(std::string uriName, std::string navigateUri)
      : uriName_(std::move(uriName)), navigateUri_(std::move(navigateUri)) {}

  const std::string& UriName() const { return uriName_; }
  void UriName(std::string value) { uriName_ = std::move(value); }
  const std::string& NavigateUri() const { return navigateUri_; }
  void NavigateUri(std::string value) { navigateUri_ = std::move(value); }

 private:
  std::string uriName_;
  std::string navigateUri_;
};

}  // namespace Lumiva::Models::ApplicationSettings
