#include "editor/document/DrawingExtension.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "editor/document/UImage.h"
#include "engine/core/XUImage.h"
#include "platform/imaging/WriteableBitmap.h"

namespace LumivaPro::Editor {

namespace {

// Multiplying first, in double precision, keeps the longer side at exactly 120: 120 ÷ m first
// loses it for many sizes (7000 wide gives 119).
std::uint32_t IconSide(double side, double longest) {
  const auto scaled = static_cast<std::uint32_t>(std::floor(side * DrawingExtension::IconSize / longest));
  return std::max<std::uint32_t>(scaled, 1);
}

}  // namespace

std::shared_ptr<Platform::Imaging::WriteableBitmap> DrawingExtension::CreateIcon(
    const std::shared_ptr<Inkor::UImage>& image, const std::shared_ptr<Inkora::DrawingContext>& context) {
  try {
    const auto& inner = image->InnerUImage();
    if (!inner->IsLoaded()) throw std::runtime_error("no picture");
    const double width = inner->PixelWidth();
    const double height = inner->PixelHeight();
    const double longest = std::max(width, height);
    auto icon = std::make_shared<Platform::Imaging::WriteableBitmap>(IconSide(width, longest), IconSide(height, longest));
    image->SaveToWriteableBitmap(icon, context);
    return icon;
  } catch (...) {
    return std::make_shared<Platform::Imaging::WriteableBitmap>(1, 1);
  }
}

}  // namespace LumivaPro::Editor
