/*
 * Lays children out in a line in two passes: measure adds up what the shown children ask for, and
 * arrange then places them one behind the other. Arrange reads the DesiredSize that measure left
 * on each child, so a measure must come first. Both passes read Orientation and Spacing afresh,
 * and a change to either asks for a new measure.
 */
#include "platform/ui/layout/StackPanel.h"

#include <algorithm>
#include <limits>

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(StackPanel, UI::Orientation, Orientation,
                     PropertyMetadata(UI::Orientation::Vertical, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(StackPanel, double, Spacing, PropertyMetadata(0.0, PropertyOptions::AffectsMeasure))

Size StackPanel::MeasureOverride(Size availableSize) {
  bool vertical = Orientation() == UI::Orientation::Vertical;
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  Size constraint = vertical ? Size{availableSize.Width, kUnbounded} : Size{kUnbounded, availableSize.Height};
  double along = 0, across = 0;
  int shown = 0;
  for (const auto& child : Children()) {
    child->Measure(constraint);
    if (child->Visibility() == UI::Visibility::Collapsed) continue;
    ++shown;
    Size desired = child->DesiredSize();
    along += vertical ? desired.Height : desired.Width;
    across = std::max(across, vertical ? desired.Width : desired.Height);
  }
  // Gaps lie between shown children only: three children 20 high with Spacing 8 give 60 + 8 * 2 =
  // 76. Without the test an empty panel would count minus one gap.
  if (shown > 1) along += Spacing() * (shown - 1);
  return vertical ? Size{across, along} : Size{along, across};
}

Size StackPanel::ArrangeOverride(Size finalSize) {
  bool vertical = Orientation() == UI::Orientation::Vertical;
  double position = 0;
  double spacing = Spacing();
  bool first = true;
  for (const auto& child : Children()) {
    Size desired = child->DesiredSize();
    if (child->Visibility() == UI::Visibility::Collapsed) {
      // A collapsed child gets an empty slot where the line stands now. Neither position nor first
      // changes, so its neighbours end up a single gap apart.
      child->Arrange(Rect(vertical ? Point{0, position} : Point{position, 0}, Size{}));
      continue;
    }
    if (!first) position += spacing;
    first = false;
    // The cross side comes from finalSize rather than from the child's wish, which is what
    // stretches it.
    if (vertical) child->Arrange(Rect(0, position, finalSize.Width, desired.Height));
    else child->Arrange(Rect(position, 0, desired.Width, finalSize.Height));
    position += vertical ? desired.Height : desired.Width;
  }
  return finalSize;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Orientation) {
  type.Member("Vertical", Platform::UI::Orientation::Vertical);
  type.Member("Horizontal", Platform::UI::Orientation::Horizontal);
}

PLATFORM_TYPE(Platform::UI::StackPanel) {
  using namespace Platform::UI;
  type.Base<Panel>();
  RegisterProperty(type, StackPanel::OrientationProperty(), &StackPanel::Orientation, &StackPanel::Orientation);
  RegisterProperty(type, StackPanel::SpacingProperty(), &StackPanel::Spacing, &StackPanel::Spacing);
}
