#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/io/VFile.h"
#include "platform/json/Json.h"
#include "platform/runtime/Object.h"

namespace Lumiva::Models::ExplorerDataModels {

// A style tile: a packaged preset (an address of its style picture) or a picture of the user's
// own (a file); "None" titles the tile that adds one.
class StyleTransferModel : public Platform::Runtime::Object {
 public:
  static const Platform::Json::Members<StyleTransferModel>& JsonMembers();

  std::optional<std::string> Title() const { return title_; }
  void Title(std::optional<std::string> value) { title_ = std::move(value); }

  std::string Id;
  std::string Url;
  std::shared_ptr<IO::VFile> VFile;

  // The preset's address sized for a tile, or the stored icon address of a user style.
  std::string IconUrl() const { return Url.empty() ? iconUrl_ : Url + "?r240x240"; }
  void IconUrl(std::string value) { iconUrl_ = std::move(value); }

 private:
  std::optional<std::string> title_;
  std::string iconUrl_;
};

}  // namespace Lumiva::Models::ExplorerDataModels
