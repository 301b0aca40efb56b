#include "pages/Views/LayerBannerConverter.h"

#include <memory>
#include <optional>

#include "platform/imaging/WriteableBitmap.h"
#include "platform/net/Uri.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/media/WriteableBitmapSource.h"

namespace LumivaPro::Views {

using Platform::Runtime::Value;

Value LayerBannerConverter::Convert(const Value& value, std::type_index, const Value&, const std::string&) {
  using Platform::UI::ImageSource;
  // A bitmap read through reflection arrives as an object.
  std::shared_ptr<Platform::Imaging::WriteableBitmap> bitmap;
  if (const auto* exact = value.TryGet<std::shared_ptr<Platform::Imaging::WriteableBitmap>>()) bitmap = *exact;
  else if (const auto* object = value.TryGet<std::shared_ptr<Platform::Runtime::Object>>())
    bitmap = std::dynamic_pointer_cast<Platform::Imaging::WriteableBitmap>(*object);
  if (bitmap)
    return Value(std::static_pointer_cast<ImageSource>(std::make_shared<Platform::UI::WriteableBitmapSource>(bitmap)));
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
