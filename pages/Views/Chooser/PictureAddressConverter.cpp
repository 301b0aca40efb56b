/*
 * Turns a bound value into an image source for the markup. Bitmaps in memory are wrapped directly;
 * strings, optional strings and files are first reduced to one address, which a BitmapImage then
 * loads. Anything else, or an empty address, gives an empty Value.
 */
#include "pages/Views/Chooser/PictureAddressConverter.h"

#include <memory>
#include <optional>

#include "foundation/io/VFile.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/media/WriteableBitmapSource.h"

namespace LumivaPro::Views {

using Platform::Runtime::Value;

Value PictureAddressConverter::InMemoryPicture(const Value& value) {
  std::shared_ptr<Platform::Imaging::WriteableBitmap> bitmap;
  // The bitmap may be stored under its own pointer type or as a plain Object pointer; the second
  // needs a runtime cast, which yields null for other objects.
  if (const auto* exact = value.TryGet<std::shared_ptr<Platform::Imaging::WriteableBitmap>>()) bitmap = *exact;
  else if (const auto* object = value.TryGet<std::shared_ptr<Platform::Runtime::Object>>())
    bitmap = std::dynamic_pointer_cast<Platform::Imaging::WriteableBitmap>(*object);
  if (!bitmap) return Value();
  return Value(std::static_pointer_cast<Platform::UI::ImageSource>(std::make_shared<Platform::UI::WriteableBitmapSource>(bitmap)));
}

Value PictureAddressConverter::Convert(const Value& value, std::type_index, const Value&, const std::string&) {
  // A picture made in memory (a filter's thumbnail) is shown as it is.
  if (value.Is<std::shared_ptr<Platform::Imaging::WriteableBitmap>>()) return InMemoryPicture(value);
  std::string address;
  if (const auto* text = value.TryGet<std::string>()) address = *text;
  if (const auto* optionalText = value.TryGet<std::optional<std::string>>()) address = optionalText->value_or("");
  if (value.Is<std::shared_ptr<Lumiva::IO::VFile>>()) {
    // A null file leaves the address empty, so the result is an empty Value.
    if (const auto file = value.As<std::shared_ptr<Lumiva::IO::VFile>>()) address = file->FileFullPath();
  }
  if (address.empty()) return Value();
  if (address.front() == '/') address = "file://" + address;
  auto picture = std::make_shared<Platform::UI::BitmapImage>();
  picture->UriSource(address);
  // Cast to the base so that both kinds of picture leave as the same ImageSource pointer type.
  return Value(std::static_pointer_cast<Platform::UI::ImageSource>(picture));
}

// The conversion runs one way; a picture is not turned back into an address.
Value PictureAddressConverter::ConvertBack(const Value&, std::type_index, const Value&, const std::string&) {
  return Value();
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::PictureAddressConverter) {}
