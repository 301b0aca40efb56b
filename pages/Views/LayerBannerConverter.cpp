/*
 * Turns a bound value into an image source in two attempts: a picture already in memory first,
 * then an address wrapped in a new BitmapImage. A value that fits neither gives an empty Value, as
 * does the way back.
 */
#include "pages/Views/LayerBannerConverter.h"

#include <memory>
#include <optional>

#include "pages/Views/Chooser/PictureAddressConverter.h"
#include "platform/net/Uri.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/media/BitmapImage.h"

namespace LumivaPro::Views {

using Platform::Runtime::Value;

Value LayerBannerConverter::Convert(const Value& value, std::type_index, const Value&, const std::string&) {
  using Platform::UI::ImageSource;
  if (Value picture = PictureAddressConverter::InMemoryPicture(value); !picture.IsEmpty()) return picture;
  // TryGet gives null for a value of another type, and the second test stops an optional without
  // an address from being dereferenced.
  if (const auto* address = value.TryGet<std::optional<Platform::Net::Uri>>(); address && *address) {
    auto picture = std::make_shared<Platform::UI::BitmapImage>();
    picture->UriSource((*address)->ToString());
    return Value(std::static_pointer_cast<ImageSource>(picture));
  }
  return Value();
}

Value LayerBannerConverter::ConvertBack(const Value&, std::type_index, const Value&, const std::string&) { return Value(); }

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::LayerBannerConverter) {}
