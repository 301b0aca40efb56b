/*
 * Scrolls one content element behind a viewport. Layout sets viewport_ and extent_, whose
 * difference bounds the offsets, and places the content at the negated offsets. ChangeView, the
 * wheel and pans all go through MoveTo, which rounds and clamps, asks for a new arrangement and
 * raises ViewChanged. A pan runs from OnManipulationStarting, which picks the axes, through deltas
 * reported as intermediate, to OnManipulationCompleted, which reports the final change.
 */
#include "platform/ui/lists/ScrollViewer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/input/InputThresholds.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// By default only the vertical axis scrolls, because the horizontal bar starts out Disabled. The
// visibilities affect measure since MeasureOverride derives the content's constraint from them;
// the scroll modes are read only by UserScrolls when input arrives.
PLATFORM_UI_PROPERTY(ScrollViewer, ScrollMode, HorizontalScrollMode, PropertyMetadata(ScrollMode::Enabled))
PLATFORM_UI_PROPERTY(ScrollViewer, ScrollMode, VerticalScrollMode, PropertyMetadata(ScrollMode::Enabled))
PLATFORM_UI_PROPERTY(ScrollViewer, ScrollBarVisibility, HorizontalScrollBarVisibility,
                     PropertyMetadata(ScrollBarVisibility::Disabled, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(ScrollViewer, ScrollBarVisibility, VerticalScrollBarVisibility,
                     PropertyMetadata(ScrollBarVisibility::Visible, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(ScrollViewer, double, MinZoomFactor, PropertyMetadata(0.1))
PLATFORM_UI_PROPERTY(ScrollViewer, double, MaxZoomFactor, PropertyMetadata(10.0))

ScrollViewer::ScrollViewer() {
  IsTabStop(false);
  // Pans come from touch and pen only; OnManipulationStarting turns the mouse away.
  ManipulationMode(ManipulationModes::TranslateX | ManipulationModes::TranslateY);
}

double ScrollViewer::ScrollableWidth() const { return std::max(0.0, extent_.Width - viewport_.Width); }
double ScrollViewer::ScrollableHeight() const { return std::max(0.0, extent_.Height - viewport_.Height); }

UIElement* ScrollViewer::ContentElement() const {
  return VisualChildrenCount() > 0 ? VisualChild(0).get() : nullptr;
}

bool ScrollViewer::UserScrolls(bool horizontal) const {
  auto visibility = horizontal ? HorizontalScrollBarVisibility() : VerticalScrollBarVisibility();
  auto mode = horizontal ? HorizontalScrollMode() : VerticalScrollMode();
  return visibility != ScrollBarVisibility::Disabled && mode != ScrollMode::Disabled;
}

Size ScrollViewer::MeasureOverride(Size availableSize) {
  ApplyTemplate();
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  // A scrolling axis offers unlimited length so that the content reports its full size; a Disabled
  // axis passes on the real limit, to which the content must fit itself.
  Size constraint{HorizontalScrollBarVisibility() == ScrollBarVisibility::Disabled ? availableSize.Width : kUnbounded,
                  VerticalScrollBarVisibility() == ScrollBarVisibility::Disabled ? availableSize.Height : kUnbounded};
  Size content;
  if (auto* child = ContentElement()) {
    child->Measure(constraint);
    content = child->DesiredSize();
  }
  // Content 900 high in 400 available asks for 400. With infinite space available the minimum is
  // the content's own size, so the result stays finite if that is.
  return {std::min(content.Width, availableSize.Width), std::min(content.Height, availableSize.Height)};
}

Size ScrollViewer::ArrangeOverride(Size finalSize) {
  auto* child = ContentElement();
  // Both sizes must be stored before the clamping below, because ScrollableWidth and
  // ScrollableHeight are computed from them.
  viewport_ = finalSize;
  extent_ = child ? child->DesiredSize() : Size{};
  // Capping the extent leaves nothing to scroll on a Disabled axis: content 500 wide in a viewport
  // of 300 gets extent 300 and a scrollable width of 0.
  if (HorizontalScrollBarVisibility() == ScrollBarVisibility::Disabled) extent_.Width = std::min(extent_.Width, finalSize.Width);
  if (VerticalScrollBarVisibility() == ScrollBarVisibility::Disabled) extent_.Height = std::min(extent_.Height, finalSize.Height);
  // Content that shrank takes the view back within range.
  double horizontal = std::clamp(horizontalOffset_, 0.0, ScrollableWidth());
  double vertical = std::clamp(verticalOffset_, 0.0, ScrollableHeight());
  bool moved = horizontal != horizontalOffset_ || vertical != verticalOffset_;
  horizontalOffset_ = horizontal;
  verticalOffset_ = vertical;
  if (child)
    child->Arrange(Rect(-horizontalOffset_, -verticalOffset_, std::max(extent_.Width, finalSize.Width),
                        std::max(extent_.Height, finalSize.Height)));
  // Raised here directly, not through MoveTo, which would ask for another arrangement while this
  // one is running. It comes after the child is arranged, so handlers find offsets and layout in
  // agreement.
  if (moved) ViewChanged(weak_from_this().lock(), ScrollViewerViewChangedEventArgs(false));
  return finalSize;
}

bool ScrollViewer::MoveTo(double horizontal, double vertical, float zoom, Step step) {
  // Rounding comes before clamping, so the result cannot pass the end of the range: with 100.6
  // scrollable, a request for 100.6 rounds to 101 and is cut back to 100.6.
  horizontal = std::clamp(std::round(horizontal), 0.0, ScrollableWidth());
  vertical = std::clamp(std::round(vertical), 0.0, ScrollableHeight());
  // std::clamp requires its lower bound not to exceed the upper one, so a MaxZoomFactor below
  // MinZoomFactor is raised to it: 2 and 1 give a zoom of 2.
  zoom = static_cast<float>(std::clamp(static_cast<double>(zoom), MinZoomFactor(), std::max(MinZoomFactor(), MaxZoomFactor())));
  if (horizontal == horizontalOffset_ && vertical == verticalOffset_ && zoom == zoomFactor_) return false;
  horizontalOffset_ = horizontal;
  verticalOffset_ = vertical;
  zoomFactor_ = zoom;
  InvalidateArrange();
  // The fields already hold the new view, so handlers read current offsets although the content
  // itself moves at the next arrangement. The sender comes from weak_from_this because
  // shared_from_this would throw for a viewer that no shared_ptr owns.
  ViewChanged(weak_from_this().lock(), ScrollViewerViewChangedEventArgs(step == Step::Intermediate));
  return true;
}

bool ScrollViewer::ChangeView(std::optional<double> horizontalOffset, std::optional<double> verticalOffset,
                              std::optional<float> zoomFactor, bool) {
  auto valid = [](const auto& value) { return !value || std::isfinite(static_cast<double>(*value)); };
  if (!valid(horizontalOffset) || !valid(verticalOffset) || !valid(zoomFactor)) return false;
  // MoveTo's result is dropped on purpose: a valid request for the view already shown counts as
  // accepted. Only NaN or an infinite value is refused, and then no axis moves.
  MoveTo(horizontalOffset.value_or(horizontalOffset_), verticalOffset.value_or(verticalOffset_),
         zoomFactor.value_or(zoomFactor_), Step::Final);
  return true;
}

void ScrollViewer::OnPointerWheelChanged(PointerRoutedEventArgs& args) {
  ContentControl::OnPointerWheelChanged(args);
  if (args.Handled()) return;
  auto wheel = args.GetCurrentPoint(nullptr).Properties;
  if (wheel.MouseWheelDelta == 0) return;
  // A sideways wheel turned to the right shows what is further right.
  double distance = wheel.MouseWheelDelta / 120.0 * InputThresholds::WheelNotchPixels;
  bool horizontal = wheel.IsHorizontalMouseWheel;
  // A MouseWheelDelta of 120 makes distance one WheelNotchPixels, negated here, so the offset
  // shrinks and the view goes up; -60 moves it down by half of that.
  if (!horizontal) {
    // Away from the user shows what is above (or, with Shift or without a vertical axis, to the left).
    distance = -distance;
    horizontal = HasFlag(args.KeyModifiers(), VirtualKeyModifiers::Shift) || !UserScrolls(false);
  }
  // A sideways wheel over a viewer that cannot scroll across is left to the viewers around it.
  if (!UserScrolls(horizontal)) return;
  if (horizontal) MoveTo(horizontalOffset_ + distance, verticalOffset_, zoomFactor_, Step::Final);
  else MoveTo(horizontalOffset_, verticalOffset_ + distance, zoomFactor_, Step::Final);
  // Set even when MoveTo changed nothing, so a viewer at the end of its range still keeps the
  // wheel event for itself.
  args.Handled(true);
}

void ScrollViewer::OnManipulationStarting(ManipulationStartingRoutedEventArgs& args) {
  ContentControl::OnManipulationStarting(args);
  // The event may belong to a manipulation of another element; only one whose container is this
  // viewer is configured here.
  if (args.Container().get() != this) return;
  if (args.PointerDeviceType() == PointerDeviceType::Mouse) {
    args.Mode(ManipulationModes::None);
    return;
  }
  auto mode = ManipulationModes::None;
  if (UserScrolls(true)) mode = mode | ManipulationModes::TranslateX;
  if (UserScrolls(false)) mode = mode | ManipulationModes::TranslateY;
  args.Mode(mode);
}

void ScrollViewer::OnManipulationDelta(ManipulationDeltaRoutedEventArgs& args) {
  ContentControl::OnManipulationDelta(args);
  if (args.Container().get() != this) return;
  // The content follows the finger: moving down shows what is above.
  const auto& moved = args.Delta().Translation;
  // The flag records that at least one delta really changed the view. Deltas that round or clamp
  // to the current offsets raise no event and leave it unset.
  if (MoveTo(horizontalOffset_ - moved.X, verticalOffset_ - moved.Y, zoomFactor_, Step::Intermediate)) pannedSinceStart_ = true;
  args.Handled(true);
}

void ScrollViewer::OnManipulationCompleted(ManipulationCompletedRoutedEventArgs& args) {
  ContentControl::OnManipulationCompleted(args);
  if (args.Container().get() != this) return;
  // Every change during the pan was reported as intermediate, so this closes the series with a
  // final one. A pan that moved nothing ends without an event.
  if (pannedSinceStart_) ViewChanged(weak_from_this().lock(), ScrollViewerViewChangedEventArgs(false));
  pannedSinceStart_ = false;
  args.Handled(true);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ScrollMode) {
  using Platform::UI::ScrollMode;
  type.Member("Disabled", ScrollMode::Disabled);
  type.Member("Enabled", ScrollMode::Enabled);
  type.Member("Auto", ScrollMode::Auto);
}

PLATFORM_TYPE(Platform::UI::ScrollBarVisibility) {
  using Platform::UI::ScrollBarVisibility;
  type.Member("Disabled", ScrollBarVisibility::Disabled);
  type.Member("Auto", ScrollBarVisibility::Auto);
  type.Member("Hidden", ScrollBarVisibility::Hidden);
  type.Member("Visible", ScrollBarVisibility::Visible);
}

PLATFORM_TYPE(Platform::UI::ScrollViewer) {
  using namespace Platform::UI;
  using S = ScrollViewer;
  type.Base<ContentControl>();
  // The name appears twice because getter and setter are overloads; the parameter types of
  // RegisterProperty select which one each argument means.
  RegisterProperty(type, S::HorizontalScrollModeProperty(), &S::HorizontalScrollMode, &S::HorizontalScrollMode);
  RegisterProperty(type, S::VerticalScrollModeProperty(), &S::VerticalScrollMode, &S::VerticalScrollMode);
  RegisterProperty(type, S::HorizontalScrollBarVisibilityProperty(), &S::HorizontalScrollBarVisibility,
                   &S::HorizontalScrollBarVisibility);
  RegisterProperty(type, S::VerticalScrollBarVisibilityProperty(), &S::VerticalScrollBarVisibility,
                   &S::VerticalScrollBarVisibility);
  RegisterProperty(type, S::MinZoomFactorProperty(), &S::MinZoomFactor, &S::MinZoomFactor);
  RegisterProperty(type, S::MaxZoomFactorProperty(), &S::MaxZoomFactor, &S::MaxZoomFactor);
}
