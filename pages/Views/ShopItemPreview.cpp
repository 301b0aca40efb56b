/*
 * Draws a preview picture over a background picture and takes the background and blend mode from
 * the shop control around it. The constructor stacks the two layers; after that the property
 * callbacks pass each new address or mode on to the image and the brush. Loading makes FollowOwner
 * find the owner and register for its changes, which come back through the tile's own properties;
 * unloading drops the registrations.
 */
#include "pages/Views/ShopItemPreview.h"

#include "pages/Views/ShopViewControl.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/media/BitmapImage.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

namespace {

// The picture at `address`, none for an empty address.
std::shared_ptr<ImageSource> ShopPreviewPicture(const std::string& address) {
  // A null source takes the old picture away when the address is cleared.
  if (address.empty()) return nullptr;
  auto picture = std::make_shared<BitmapImage>();
  picture->UriSource(address);
  return picture;
}

}  // namespace

PLATFORM_UI_PROPERTY(ShopItemPreview, std::string, PreviewUri, PropertyMetadata(std::string(), [](DependencyObject& d, const auto&) {
  auto& tile = static_cast<ShopItemPreview&>(d);
  tile.PreviewBrush()->Source(ShopPreviewPicture(tile.PreviewUri()));
}))
PLATFORM_UI_PROPERTY(ShopItemPreview, std::string, BackgroundUri, PropertyMetadata(std::string(), [](DependencyObject& d, const auto&) {
  auto& tile = static_cast<ShopItemPreview&>(d);
  tile.BackgroundImage()->Source(ShopPreviewPicture(tile.BackgroundUri()));
}))
PLATFORM_UI_PROPERTY(ShopItemPreview, Platform::Graphics::BlendMode, Mode,
                     PropertyMetadata(Platform::Graphics::BlendMode::Multiply, [](DependencyObject& d, const auto&) {
                       auto& tile = static_cast<ShopItemPreview&>(d);
                       tile.PreviewBrush()->Mode(tile.Mode());
                     }))

ShopItemPreview::ShopItemPreview()
    : background_(std::make_shared<Image>()),
      previewLayer_(std::make_shared<Border>()),
      preview_(std::make_shared<ImageBlendBrush>()) {
  background_->Stretch(Stretch::UniformToFill);
  // The property callback runs on changes only, so the default mode, Multiply, has to be copied to
  // the brush here.
  preview_->Mode(Mode());
  previewLayer_->Background(preview_);
  // Children of one grid cell are drawn in the order they are added, so the background must come
  // first to lie under the preview.
  Children().Append(background_);
  Children().Append(previewLayer_);
}

void ShopItemPreview::OnLoadedStateChanged(bool loaded) {
  Grid::OnLoadedStateChanged(loaded);
  FollowOwner(loaded);
}

void ShopItemPreview::FollowOwner(bool follow) {
  // Runs on loading as well as unloading, so the old registrations go before new ones are made. An
  // owner that no longer exists has nothing to unregister from, and the weak pointer then gives
  // null.
  if (auto owner = std::dynamic_pointer_cast<ShopViewControl>(owner_.lock())) {
    owner->UnregisterPropertyChangedCallback(ShopViewControl::BlendedImageUriProperty(), ownerBackground_);
    owner->UnregisterPropertyChangedCallback(ShopViewControl::ImageBlendModeProperty(), ownerMode_);
  }
  owner_.reset();
  if (!follow) return;
  std::shared_ptr<ShopViewControl> owner;
  // Climbs parent by parent and stops at the nearest shop control, or at the root when there is
  // none.
  for (auto at = VisualTreeHelper::GetParent(*this); at && !owner; at = VisualTreeHelper::GetParent(*at))
    owner = std::dynamic_pointer_cast<ShopViewControl>(at);
  // A tile outside a shop control keeps the background and mode set on it directly.
  if (!owner) return;
  owner_ = owner;
  // The owner stores the callbacks, so they hold the tile weakly; otherwise the registration would
  // keep it alive.
  std::weak_ptr<ShopItemPreview> weak = std::static_pointer_cast<ShopItemPreview>(shared_from_this());
  auto takeOwners = [weak](DependencyObject& sender, const DependencyProperty&) {
    auto self = weak.lock();
    const auto& control = static_cast<ShopViewControl&>(sender);
    if (!self) return;
    self->BackgroundUri(control.BlendedImageUri());
    self->Mode(control.ImageBlendMode());
  };
  ownerBackground_ = owner->RegisterPropertyChangedCallback(ShopViewControl::BlendedImageUriProperty(), takeOwners);
  ownerMode_ = owner->RegisterPropertyChangedCallback(ShopViewControl::ImageBlendModeProperty(), takeOwners);
  // The callbacks report later changes only, so the current values are copied once by hand. The
  // property argument is ignored: both values are copied whichever of them changed.
  takeOwners(*owner, ShopViewControl::BlendedImageUriProperty());
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ShopItemPreview) {
  using P = LumivaPro::Views::ShopItemPreview;
  type.Base<Platform::UI::Grid>();
  Platform::UI::RegisterProperty(type, P::PreviewUriProperty(), &P::PreviewUri, &P::PreviewUri);
  Platform::UI::RegisterProperty(type, P::BackgroundUriProperty(), &P::BackgroundUri, &P::BackgroundUri);
  Platform::UI::RegisterProperty(type, P::ModeProperty(), &P::Mode, &P::Mode);
}
