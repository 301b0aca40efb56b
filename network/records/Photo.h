#pragma once

#include <optional>
#include <string>

#include "network/records/PhotosContentBase.h"

namespace LumivaPro::Network {

// A photo of a user or of a collection; photos are equal when their ids are.
class Photo : public PhotosContentBase {
 public:
  Text id;

  Text PhotoUrl() const override { return url_; }
  void PhotoUrl(Text value) override { url_ = std::move(value); }
  // One value under two names.
  const std::optional<bool>& isPublic() const { return isPublic_; }
  void isPublic(std::optional<bool> value) { SetProperty(isPublic_, value, "IsPublic"); }
  const std::optional<bool>& IsPublic() const { return isPublic_; }
  void IsPublic(std::optional<bool> value) { isPublic(value); }

  // PhotoUrl with "?r240x240" (the name says 250), made once PhotoUrl is known; "x" before.
  std::string urlR250x250() const;

  friend bool operator==(const Photo& a, const Photo& b) { return a.id == b.id; }

  static const Platform::Json::Members<Photo>& JsonMembers();

 private:
  Text url_;
  std::optional<bool> isPublic_;
  mutable Text smallUrl_;
};

}  // namespace LumivaPro::Network
