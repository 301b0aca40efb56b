/*
 * Sizes an element from its picture's pixels and passes the picture's events on as its own. A
 * change of Source moves the two handlers from the old bitmap to the new one, and each event asks
 * for a new measure, since the pixel size is 0 by 0 until the picture arrives. Measure and arrange
 * share StretchedSize and then cut its result to the space.
 */
#include "platform/ui/media/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(Image, std::shared_ptr<ImageSource>, Source, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsMeasure | PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(Image, UI::Stretch, Stretch, PropertyMetadata(UI::Stretch::Uniform, PropertyOptions::AffectsMeasure | PropertyOptions::AffectsRender))

Image::Image() = default;

// A bitmap that outlives the element would otherwise keep its handlers.
Image::~Image() { Unwatch(Source()); }

// The tokens belong to the bitmap last watched, so `source` must be that one.
void Image::Unwatch(const std::shared_ptr<ImageSource>& source) {
  if (auto bitmap = std::dynamic_pointer_cast<BitmapImage>(source)) {
    bitmap->ImageOpened.remove(opened_);
    bitmap->ImageFailed.remove(failed_);
  }
}

void Image::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  FrameworkElement::OnPropertyChanged(args);
  if (&args.Property() != &SourceProperty()) return;
  // Must come before the adds below, which overwrite the tokens needed to remove the old handlers.
  Unwatch(args.OldValue().As<std::shared_ptr<ImageSource>>());
  auto bitmap = std::dynamic_pointer_cast<BitmapImage>(Source());
  if (!bitmap) return;
  // The picture may outlive the element: the handlers hold it weakly.
  std::weak_ptr<Runtime::Object> weak = weak_from_this();
  opened_ = bitmap->ImageOpened.add([weak](const auto&, const auto& event) {
    // The locked pointer keeps the element alive while its own handlers run; they get the element
    // as sender, not the bitmap.
    if (auto self = std::static_pointer_cast<Image>(weak.lock())) {
      self->InvalidateMeasure();
      self->ImageOpened(self, event);
    }
  });
  failed_ = bitmap->ImageFailed.add([weak](const auto&, const std::string& why) {
    if (auto self = std::static_pointer_cast<Image>(weak.lock())) {
      self->InvalidateMeasure();
      self->ImageFailed(self, why);
    }
  });
}

Size Image::NaturalSize() const {
  auto bitmap = std::dynamic_pointer_cast<BitmapImage>(Source());
  if (!bitmap) return {};
  return {static_cast<double>(bitmap->PixelWidth()), static_cast<double>(bitmap->PixelHeight())};
}

Size Image::StretchedSize(Size space) const {
  Size natural = NaturalSize();
  // Also keeps the divisions below from dividing by 0.
  if (natural.Width <= 0 || natural.Height <= 0 || Stretch() == UI::Stretch::None) return natural;
  bool freeWidth = std::isinf(space.Width), freeHeight = std::isinf(space.Height);
  if (freeWidth && freeHeight) return natural;
  double sx = space.Width / natural.Width, sy = space.Height / natural.Height;
  // An unbounded side takes the other side's factor: 200x100 in a width of 100 and a free height
  // gives 100x50, even for Fill.
  if (freeWidth) sx = sy;
  if (freeHeight) sy = sx;
  // For 200x100 in 100x100 the factors are 0.5 and 1: Fill gives 100x100, Uniform 100x50,
  // UniformToFill 200x100.
  switch (Stretch()) {
    case UI::Stretch::Fill: break;
    case UI::Stretch::Uniform: sx = sy = std::min(sx, sy); break;
    // None has returned above, so this is UniformToFill.
    default: sx = sy = std::max(sx, sy); break;
  }
  return {natural.Width * sx, natural.Height * sy};
}

Size Image::MeasureOverride(Size availableSize) {
  Size size = StretchedSize(availableSize);
  return {std::min(size.Width, availableSize.Width), std::min(size.Height, availableSize.Height)};
}

Size Image::ArrangeOverride(Size finalSize) {
  Size size = StretchedSize(finalSize);
  return {std::min(size.Width, finalSize.Width), std::min(size.Height, finalSize.Height)};
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Stretch) {
  using Platform::UI::Stretch;
  type.Member("None", Stretch::None);
  type.Member("Fill", Stretch::Fill);
  type.Member("Uniform", Stretch::Uniform);
  type.Member("UniformToFill", Stretch::UniformToFill);
}

PLATFORM_TYPE(Platform::UI::Image) {
  using namespace Platform::UI;
  type.Base<FrameworkElement>();
  RegisterProperty(type, Image::SourceProperty(), &Image::Source, &Image::Source);
  RegisterProperty(type, Image::StretchProperty(), &Image::Stretch, &Image::Stretch);
}
