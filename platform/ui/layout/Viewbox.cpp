/*
 * Scales one child by keeping it in an inner Border whose render transform is a ScaleTransform.
 * Measure lets that holder take its natural size and asks ScaleFor for the factors that suit the
 * available space. Arrange asks again with the final size, stores the factors in scale_ and
 * transform_, and centres the result.
 */
#include "platform/ui/layout/Viewbox.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/layout/Border.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/media/ScaleTransform.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(Viewbox, UI::Stretch, Stretch, PropertyMetadata(UI::Stretch::Uniform, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(Viewbox, UI::StretchDirection, StretchDirection,
                     PropertyMetadata(UI::StretchDirection::Both, PropertyOptions::AffectsMeasure))

Viewbox::Viewbox() : holder_(std::make_shared<Border>()), transform_(std::make_shared<ScaleTransform>()) {
  holder_->RenderTransform(transform_);
  InsertVisualChild(0, holder_);
}

Viewbox::~Viewbox() = default;

std::shared_ptr<UIElement> Viewbox::Child() const { return holder_->Child(); }

void Viewbox::Child(std::shared_ptr<UIElement> child) {
  holder_->Child(std::move(child));
  // Child is no dependency property with an AffectsMeasure option, so the setter has to ask for
  // the measure itself.
  InvalidateMeasure();
}

Size Viewbox::ScaleFor(Size available, Size content) const {
  // The factors stay 1 when Stretch is None or when neither side is bounded, as there is then
  // nothing to scale to.
  double x = 1, y = 1;
  bool widthBound = std::isfinite(available.Width), heightBound = std::isfinite(available.Height);
  auto stretch = Stretch();
  if (stretch != UI::Stretch::None && (widthBound || heightBound)) {
    // A side of no length cannot be scaled to anything: it gives a scale of 0, never a division by 0.
    x = content.Width > 0 ? available.Width / content.Width : 0;
    y = content.Height > 0 ? available.Height / content.Height : 0;
    // An unbounded side has no usable factor, so the bounded one serves both axes, even for Fill.
    // With infinite width, height 100 and content 50 by 20, both factors are 100 / 20 = 5.
    if (!widthBound) {
      x = y;
    } else if (!heightBound) {
      y = x;
    } else if (stretch == UI::Stretch::Uniform) {
      // Content 50 by 50 in 200 by 100 gives 4 and 2. Uniform takes 2 and fits whole;
      // UniformToFill takes 4 and is 100 too tall.
      x = y = std::min(x, y);
    } else if (stretch == UI::Stretch::UniformToFill) {
      x = y = std::max(x, y);
    }
    // The limit is applied last and to each axis by itself: Fill factors of 0.5 and 2 become 1 and
    // 2 under UpOnly, 0.5 and 1 under DownOnly.
    switch (StretchDirection()) {
      case UI::StretchDirection::UpOnly:
        x = std::max(1.0, x);
        y = std::max(1.0, y);
        break;
      case UI::StretchDirection::DownOnly:
        x = std::min(1.0, x);
        y = std::min(1.0, y);
        break;
      case UI::StretchDirection::Both:
        break;
    }
  }
  return {x, y};
}

Size Viewbox::MeasureOverride(Size availableSize) {
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  holder_->Measure({kUnbounded, kUnbounded});
  Size content = holder_->DesiredSize();
  Size scale = ScaleFor(availableSize, content);
  // A child scaled past the space given overflows around the centre, not the box's slot.
  return {std::min(availableSize.Width, content.Width * scale.Width),
          std::min(availableSize.Height, content.Height * scale.Height)};
}

Size Viewbox::ArrangeOverride(Size finalSize) {
  Size content = holder_->DesiredSize();
  scale_ = ScaleFor(finalSize, content);
  transform_->ScaleX(scale_.Width);
  transform_->ScaleY(scale_.Height);
  double width = content.Width * scale_.Width, height = content.Height * scale_.Height;
  // The slot has the unscaled size, because the transform does the scaling, but the offset is
  // worked out from the scaled size. Content 50 by 50 at scale 2 in 200 by 100 starts at 50, 0.
  // When the content overflows, the offset turns negative and both ends stick out equally.
  holder_->Arrange(Rect((finalSize.Width - width) / 2, (finalSize.Height - height) / 2, content.Width, content.Height));
  return finalSize;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::StretchDirection) {
  using Platform::UI::StretchDirection;
  type.Member("UpOnly", StretchDirection::UpOnly);
  type.Member("DownOnly", StretchDirection::DownOnly);
  type.Member("Both", StretchDirection::Both);
}

PLATFORM_TYPE(Platform::UI::Viewbox) {
  using namespace Platform::UI;
  using V = Viewbox;
  type.Base<FrameworkElement>().Attribute(ContentPropertyAttribute("Child"));
  type.Property("Child", &V::Child, &V::Child);
  RegisterProperty(type, V::StretchProperty(), &V::Stretch, &V::Stretch);
  RegisterProperty(type, V::StretchDirectionProperty(), &V::StretchDirection, &V::StretchDirection);
}
