#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/BlendEffect.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/media/ImageBlendBrush.h"

namespace LumivaPro::Views {

// A shop item's preview blended over a background picture, as the shop control's rows show
// them: the background fills the tile and the preview is drawn over it through an image-blend
// brush. Brushes take no bindings, so the tile carries the three values as its own properties and
// passes them on. Shown inside a shop control, it follows that control's background picture and
// blend mode, which the bindings of a row's template cannot name.
class ShopItemPreview : public Platform::UI::Grid {
 public:
  ShopItemPreview();

  // The preview's address; empty shows the background alone.
  std::string PreviewUri() const;
  void PreviewUri(std::string value);
  // The background picture's address.
  std::string BackgroundUri() const;
  void BackgroundUri(std::string value);
  Platform::Graphics::BlendMode Mode() const;
  void Mode(Platform::Graphics::BlendMode value);
  static const Platform::UI::DependencyProperty& PreviewUriProperty();
  static const Platform::UI::DependencyProperty& BackgroundUriProperty();
  static const Platform::UI::DependencyProperty& ModeProperty();

  const std::shared_ptr<Platform::UI::Image>& BackgroundImage() const noexcept { return background_; }
  const std::shared_ptr<Platform::UI::ImageBlendBrush>& PreviewBrush() const noexcept { return preview_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void FollowOwner(bool follow);

  std::shared_ptr<Platform::UI::Image> background_;
  std::shared_ptr<Platform::UI::Border> previewLayer_;
  std::shared_ptr<Platform::UI::ImageBlendBrush> preview_;
  std::weak_ptr<Platform::UI::DependencyObject> owner_;
  std::int64_t ownerBackground_ = 0, ownerMode_ = 0;
};

}  // namespace LumivaPro::Views
