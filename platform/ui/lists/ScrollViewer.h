#pragma once

#include <optional>

#include "platform/runtime/Event.h"
#include "platform/ui/core/ContentControl.h"

namespace Platform::UI {

// Whether the user may scroll an axis (wheel, pan). ChangeView moves the view either way.
enum class ScrollMode { Disabled, Enabled, Auto };
// Disabled also takes the axis out of scrolling: the content gets the viewport's size on it.
enum class ScrollBarVisibility { Disabled, Auto, Hidden, Visible };

class ScrollViewerViewChangedEventArgs : public Runtime::EventArgs {
 public:
  explicit ScrollViewerViewChangedEventArgs(bool intermediate) : intermediate_(intermediate) {}
  // True while a pan is still running; the last event of a change has false.
  bool IsIntermediate() const noexcept { return intermediate_; }

 private:
  bool intermediate_;
};

// Shows a window onto content that may be larger than it. Offsets stay within 0..ScrollableWidth
// and 0..ScrollableHeight; the content shows (and takes hits) only inside the viewport.
class ScrollViewer : public ContentControl {
 public:
  ScrollViewer();

  double HorizontalOffset() const noexcept { return horizontalOffset_; }
  double VerticalOffset() const noexcept { return verticalOffset_; }
  float ZoomFactor() const noexcept { return zoomFactor_; }
  double ExtentWidth() const noexcept { return extent_.Width; }
  double ExtentHeight() const noexcept { return extent_.Height; }
  double ViewportWidth() const noexcept { return viewport_.Width; }
  double ViewportHeight() const noexcept { return viewport_.Height; }
  double ScrollableWidth() const;
  double ScrollableHeight() const;

  ScrollMode HorizontalScrollMode() const;
  void HorizontalScrollMode(ScrollMode value);
  ScrollMode VerticalScrollMode() const;
  void VerticalScrollMode(ScrollMode value);
  ScrollBarVisibility HorizontalScrollBarVisibility() const;
  void HorizontalScrollBarVisibility(ScrollBarVisibility value);
  ScrollBarVisibility VerticalScrollBarVisibility() const;
  void VerticalScrollBarVisibility(ScrollBarVisibility value);
  double MinZoomFactor() const;
  void MinZoomFactor(double value);
  double MaxZoomFactor() const;
  void MaxZoomFactor(double value);

  static const DependencyProperty& HorizontalScrollModeProperty();
  static const DependencyProperty& VerticalScrollModeProperty();
  static const DependencyProperty& HorizontalScrollBarVisibilityProperty();
  static const DependencyProperty& VerticalScrollBarVisibilityProperty();
  static const DependencyProperty& MinZoomFactorProperty();
  static const DependencyProperty& MaxZoomFactorProperty();

  // Moves the view; an axis left empty keeps its offset. Offsets are clamped to the scrollable
  // range and the zoom to MinZoomFactor..MaxZoomFactor. The move is immediate (there is no
  // animation to disable); true when accepted.
  bool ChangeView(std::optional<double> horizontalOffset, std::optional<double> verticalOffset,
                  std::optional<float> zoomFactor, bool disableAnimation = false);

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const ScrollViewerViewChangedEventArgs&> ViewChanged;

  bool ClipsChildren() const override { return true; }

 protected:
  Size MeasureOverride(Size availableSize) override;
  Size ArrangeOverride(Size finalSize) override;
  void OnPointerWheelChanged(PointerRoutedEventArgs& args) override;
  void OnManipulationStarting(ManipulationStartingRoutedEventArgs& args) override;
  void OnManipulationDelta(ManipulationDeltaRoutedEventArgs& args) override;
  void OnManipulationCompleted(ManipulationCompletedRoutedEventArgs& args) override;
  Runtime::Type DefaultStyleKey() const override { return {}; }

 private:
  // Whether a move is a step of a pan still going on (IsIntermediate of the change reported).
  enum class Step { Final, Intermediate };
  // Sets the offsets (clamped) and reports the change; false when nothing moved.
  bool MoveTo(double horizontal, double vertical, float zoom, Step step);
  bool UserScrolls(bool horizontal) const;
  UIElement* ContentElement() const;

  double horizontalOffset_ = 0;
  double verticalOffset_ = 0;
  float zoomFactor_ = 1;
  Size extent_;
  Size viewport_;
  bool pannedSinceStart_ = false;
};

}  // namespace Platform::UI
