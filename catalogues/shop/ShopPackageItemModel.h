#pragma once

#include <optional>
#include <string>

#include "platform/json/Json.h"
#include "platform/runtime/Object.h"

namespace Lumiva::AppManager {

// One item of a shop package: its file and its preview. After a download the package's caches
// hold both under the item's id.
class ShopPackageItemModel : public Platform::Runtime::Object {
 public:
  using Text = std::optional<std::string>;

  const Text& Id() const { return id_; }
  void Id(Text value) { id_ = std::move(value); }
  const Text& Url() const { return url_; }
  void Url(Text value) { url_ = std::move(value); }
  const Text& PreviewUrl() const { return previewUrl_; }
  void PreviewUrl(Text value) { previewUrl_ = std::move(value); }

  static const Platform::Json::Members<ShopPackageItemModel>& JsonMembers();

 private:
  Text id_;
  Text url_;
  Text previewUrl_;
};

}  // namespace Lumiva::AppManager
