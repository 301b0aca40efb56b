#pragma once

#include <memory>
#include <optional>
#include <string>

#include "network/records/PhotosContentBase.h"

namespace LumivaPro::Network {

// The author of a stock photo of the first source.
class UnsplashUser : public Platform::Runtime::Object {
 public:
  std::optional<std::string> Name;
  std::optional<std::string> WebUrl;

  static const Platform::Json::Members<UnsplashUser>& JsonMembers();
};

// A photo of the first stock-photo source.
class UnsplashPhotoContent : public PhotosContentBase {
 public:
  Text PhotoUrl() const override { return originalUrl_; }
  void PhotoUrl(Text value) override { originalUrl_ = std::move(value); }
  Text PreviewUrl;
  std::shared_ptr<UnsplashUser> User;

  static const Platform::Json::Members<UnsplashPhotoContent>& JsonMembers();

 private:
  Text originalUrl_;
};

}  // namespace LumivaPro::Network
