#pragma once

#include <optional>
#include <string>
#include <vector>

namespace LumivaPro::Editor {

// A texture overlay chosen from the effect-texture catalogue, as the LUT effect sprite reads it.
// The catalogue's entry lives in the workspace, which implements this.
class IEffectTexture {
 public:
  // One picture of the entry: where it is fetched from and how it blends over the filtered photo.
  struct Item {
    std::optional<std::string> resource_url;
    std::optional<std::string> blending;
  };

  virtual ~IEffectTexture() = default;

  // The title as the catalogue names it: a key of the text table, not the text shown.
  virtual std::optional<std::string> TitleKey() const = 0;
  virtual std::vector<Item> TextureItems() const = 0;
};

}  // namespace LumivaPro::Editor
