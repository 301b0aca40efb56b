/*
 * Holds the state of one layer-list row: its kind, title key, selection and a thumbnail in one of
 * several forms. Setters that go through SetProperty tell bound views of a change, while the
 * others only store the value. Selection belongs to neither group, as its setter works through the
 * border.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/Uri.h"
#include "platform/ui/core/Thickness.h"
#include "shell/BindableBase.h"
#include "shell/ToolType.h"

namespace Platform::Imaging {
class WriteableBitmap;
}

namespace LumivaPro::Editor {

// Kinds of layer-list row and of the thumbnail it shows.
enum class LayerModelType : std::int32_t {
  None = 0,
  Parent = 1,
  Child = 2,
  BannerWB = 3,
  BannerURI = 4,
  BannerSVG = 5,
};

std::optional<LayerModelType> ParseLayerModelType(std::string_view name);
std::string ToString(LayerModelType value);

// One row of the layer list. The title is kept as a text key; whoever shows it localizes it.
class LayerItemModel : public Lumiva::BindableBase {
 public:
  using Bitmap = std::shared_ptr<Platform::Imaging::WriteableBitmap>;

  LayerModelType ItemType() const { return itemType_; }
  void ItemType(LayerModelType value) { itemType_ = value; }
  Editor::ToolType ToolType() const { return toolType_; }
  void ToolType(Editor::ToolType value) { toolType_ = value; }
  const std::optional<std::string>& LayerTitleKey() const { return layerTitleKey_; }
  // The name given to SetProperty is plain text, so renaming the property means changing that text
  // too; the compiler does not tie the two together.
  void LayerTitleKey(std::optional<std::string> value) { SetProperty(layerTitleKey_, std::move(value), "LayerTitleKey"); }
  LayerModelType BannerType() const { return bannerType_; }
  // Stored without a notice, as are ItemType, ToolType and BannerSvg: a view that has already read
  // the value is not told when it changes.
  void BannerType(LayerModelType value) { bannerType_ = value; }

  bool IsSelected() const { return isSelected_; }
  // Raises no notice of its own: the row shows the selection by its border.
  void IsSelected(bool value);
  const Platform::UI::Thickness& BorderThickness() const { return borderThickness_; }
  // Setting the border directly leaves isSelected_ as it was; only IsSelected(bool) changes both.
  void BorderThickness(Platform::UI::Thickness value) { SetProperty(borderThickness_, value, "BorderThickness"); }

  const std::shared_ptr<Platform::Runtime::Object>& BannerSvg() const { return bannerSvg_; }
  void BannerSvg(std::shared_ptr<Platform::Runtime::Object> value) { bannerSvg_ = std::move(value); }
  const Bitmap& BannerWb() const { return bannerWb_; }
  void BannerWb(Bitmap value) { SetProperty(bannerWb_, std::move(value), "BannerWb"); }
  const std::optional<Platform::Net::Uri>& BannerUri() const { return bannerUri_; }
  void BannerUri(std::optional<Platform::Net::Uri> value) { SetProperty(bannerUri_, std::move(value), "BannerUri"); }

 private:
  // A new row has no kind, tool or title and is not selected until its maker fills it in.
  LayerModelType itemType_ = LayerModelType::None;
  Editor::ToolType toolType_ = Editor::ToolType::None;
  std::optional<std::string> layerTitleKey_;
  LayerModelType bannerType_ = LayerModelType::None;
  bool isSelected_ = false;
  Platform::UI::Thickness borderThickness_;
  std::shared_ptr<Platform::Runtime::Object> bannerSvg_;
  Bitmap bannerWb_;
  std::optional<Platform::Net::Uri> bannerUri_;
};

}  // namespace LumivaPro::Editor
