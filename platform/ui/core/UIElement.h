#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/ui/input/DataPackage.h"
#include "platform/ui/core/DependencyObject.h"
#include "platform/ui/input/FocusState.h"
#include "platform/ui/input/ManipulationModes.h"
#include "platform/ui/core/Matrix.h"
#include "platform/ui/core/Point.h"
#include "platform/ui/core/Rect.h"
#include "platform/ui/core/Size.h"
#include "platform/ui/core/Visibility.h"

namespace Platform::UI {

class DoubleTappedRoutedEventArgs;
class DragEventArgs;
class DragStartingEventArgs;
class DropCompletedEventArgs;
class FlyoutBase;
class GeneralTransform;
class InputManager;
class KeyRoutedEventArgs;
class LosingFocusEventArgs;
class ManipulationCompletedRoutedEventArgs;
class ManipulationDeltaRoutedEventArgs;
class ManipulationStartedRoutedEventArgs;
class ManipulationStartingRoutedEventArgs;
class PointerRoutedEventArgs;
class RectangleGeometry;
class RightTappedRoutedEventArgs;
class RoutedEventArgs;
class TappedRoutedEventArgs;
class Transform;
class CacheMode;
class DamageTracker;
class Window;
struct Pointer;

// An element of the visual tree: visibility, layout (measure and arrange), render transform, hit
// testing and input. Elements belong to the dispatcher thread that created them; create them with
// std::make_shared.
//
// Layout: InvalidateMeasure and InvalidateArrange mark the element and its ancestors; the window
// runs one layout pass for all of them on its dispatcher (at Low priority), or at once with
// UpdateLayout. Sizes and offsets are rounded to whole view pixels.
//
// Input events are routed: raised on the element where they happened, then on each ancestor,
// child first, until a handler sets Handled. The protected On... method of an element runs before
// its event's handlers.
class UIElement : public DependencyObject {
 public:
  template <class Args>
  using RoutedEvent = Runtime::Event<const std::shared_ptr<Runtime::Object>&, Args&>;

  ~UIElement() override;

  UI::Visibility Visibility() const;
  void Visibility(UI::Visibility value);
  double Opacity() const;
  void Opacity(double value);
  // False takes the element and everything below it out of hit testing and pointer input.
  bool IsHitTestVisible() const;
  void IsHitTestVisible(bool value);
  std::shared_ptr<Transform> RenderTransform() const;
  void RenderTransform(std::shared_ptr<Transform> value);
  // Where the render transform is centred, as a fraction of the element's size.
  Point RenderTransformOrigin() const;
  void RenderTransformOrigin(Point value);
  UI::ManipulationModes ManipulationMode() const;
  void ManipulationMode(UI::ManipulationModes value);
  bool IsTapEnabled() const;
  void IsTapEnabled(bool value);
  bool IsDoubleTapEnabled() const;
  void IsDoubleTapEnabled(bool value);
  bool IsRightTapEnabled() const;
  void IsRightTapEnabled(bool value);
  // Shown on a right tap that no handler took, and on the menu key while the element has the focus.
  std::shared_ptr<FlyoutBase> ContextFlyout() const;
  void ContextFlyout(std::shared_ptr<FlyoutBase> value);
  // A press that moves past the drag threshold drags the element (DragStarting fills the data).
  bool CanDrag() const;
  void CanDrag(bool value);
  // Whether the element takes part in drags as a target: DragEnter, DragOver, DragLeave, Drop.
  bool AllowDrop() const;
  void AllowDrop(bool value);
  // Only what lies inside this rectangle (the element's own coordinates) is drawn, the
  // element's and its children's alike.
  std::shared_ptr<RectangleGeometry> Clip() const;
  void Clip(std::shared_ptr<RectangleGeometry> value);
  // Accepted for markup; drawing does not depend on it.
  std::shared_ptr<UI::CacheMode> CacheMode() const;
  void CacheMode(std::shared_ptr<UI::CacheMode> value);

  static const DependencyProperty& VisibilityProperty();
  static const DependencyProperty& OpacityProperty();
  static const DependencyProperty& IsHitTestVisibleProperty();
  static const DependencyProperty& RenderTransformProperty();
  static const DependencyProperty& RenderTransformOriginProperty();
  static const DependencyProperty& ManipulationModeProperty();
  static const DependencyProperty& IsTapEnabledProperty();
  static const DependencyProperty& IsDoubleTapEnabledProperty();
  static const DependencyProperty& IsRightTapEnabledProperty();
  static const DependencyProperty& ContextFlyoutProperty();
  static const DependencyProperty& CanDragProperty();
  static const DependencyProperty& AllowDropProperty();
  static const DependencyProperty& CacheModeProperty();
  static const DependencyProperty& ClipProperty();

  // The visual tree.
  std::shared_ptr<UIElement> VisualParent() const;
  std::size_t VisualChildrenCount() const noexcept { return children_.size(); }
  // Fails with an argument-out-of-range error past the end.
  const std::shared_ptr<UIElement>& VisualChild(std::size_t index) const;
  // Children in drawing order, bottom first.
  std::vector<UIElement*> ChildrenInZOrder() const;
  // The same, added to the end of `ordered`: a list kept from frame to frame costs no allocation.
  virtual void AppendChildrenInZOrder(std::vector<UIElement*>& ordered) const;
  // The window whose content holds the element; null while the element is not shown.
  UI::Window* OwnerWindow() const noexcept { return window_; }

  // Layout.
  Size DesiredSize() const noexcept { return desired_; }
  Size RenderSize() const noexcept { return renderSize_; }
  // Top-left corner in the parent's coordinates, before the render transform.
  Point VisualOffset() const noexcept { return offset_; }
  // Fails with an argument error for a size that is not a number.
  void Measure(Size availableSize);
  void Arrange(Rect finalRect);
  void InvalidateMeasure();
  void InvalidateArrange();
  // Runs the owning window's layout pass now; nothing for an element that is not shown.
  void UpdateLayout();
  bool IsMeasureValid() const noexcept { return !measureDirty_; }
  bool IsArrangeValid() const noexcept { return !arrangeDirty_; }

  // From this element's coordinates to its parent's: the render transform about its origin, then
  // the layout offset.
  Matrix TransformToParent() const;
  // From this element's coordinates to those of the top of its tree (window coordinates when the
  // element is shown).
  Matrix TransformToRoot() const;
  // From this element's coordinates to `visual`'s, or to the top of the tree when null. Fails with
  // an argument error when `visual` is in another tree or collapses the plane.
  std::shared_ptr<GeneralTransform> TransformToVisual(const std::shared_ptr<UIElement>& visual) const;
  // From the coordinates of the top of the tree (the window's) to this element's; NaN where the
  // transforms collapse the plane.
  Point PointFromRoot(Point rootPoint) const;
  // Whether the element itself draws something that takes a hit at `local` (its coordinates).
  bool HitTest(Point local) const { return HitTestCore(local); }
  // Whether the children show, and take hits, only within the element's own bounds.
  virtual bool ClipsChildren() const { return false; }
  // Where the element itself draws, in its own coordinates: its box, unless it draws past it.
  virtual Rect DrawingBounds() const { return {Point(), renderSize_}; }

  // Focus and pointer capture; both need the element to be shown.
  bool Focus(UI::FocusState state);
  UI::FocusState FocusState() const noexcept { return focusState_; }
  // While captured, the pointer's events go to this element wherever the pointer is.
  bool CapturePointer(const UI::Pointer& pointer);
  void ReleasePointerCapture(const UI::Pointer& pointer);
  void ReleasePointerCaptures();

  RoutedEvent<PointerRoutedEventArgs> PointerPressed;
  RoutedEvent<PointerRoutedEventArgs> PointerMoved;
  RoutedEvent<PointerRoutedEventArgs> PointerReleased;
  RoutedEvent<PointerRoutedEventArgs> PointerCanceled;
  RoutedEvent<PointerRoutedEventArgs> PointerWheelChanged;
  // Raised on each element the pointer comes over or leaves, not routed.
  RoutedEvent<PointerRoutedEventArgs> PointerEntered;
  RoutedEvent<PointerRoutedEventArgs> PointerExited;
  RoutedEvent<PointerRoutedEventArgs> PointerCaptureLost;
  RoutedEvent<TappedRoutedEventArgs> Tapped;
  RoutedEvent<DoubleTappedRoutedEventArgs> DoubleTapped;
  RoutedEvent<RightTappedRoutedEventArgs> RightTapped;
  RoutedEvent<ManipulationStartingRoutedEventArgs> ManipulationStarting;
  RoutedEvent<ManipulationStartedRoutedEventArgs> ManipulationStarted;
  RoutedEvent<ManipulationDeltaRoutedEventArgs> ManipulationDelta;
  RoutedEvent<ManipulationCompletedRoutedEventArgs> ManipulationCompleted;
  RoutedEvent<KeyRoutedEventArgs> KeyDown;
  RoutedEvent<KeyRoutedEventArgs> KeyUp;
  RoutedEvent<LosingFocusEventArgs> LosingFocus;
  RoutedEvent<RoutedEventArgs> GotFocus;
  RoutedEvent<RoutedEventArgs> LostFocus;
  // Raised on the source only.
  RoutedEvent<DragStartingEventArgs> DragStarting;
  RoutedEvent<DropCompletedEventArgs> DropCompleted;
  RoutedEvent<DragEventArgs> DragEnter;
  RoutedEvent<DragEventArgs> DragOver;
  RoutedEvent<DragEventArgs> DragLeave;
  RoutedEvent<DragEventArgs> Drop;

 protected:
  UIElement();

  // The size the element wants within `availableSize`, margins included, rounded.
  virtual Size MeasureCore(Size availableSize) = 0;
  // Places the element in `finalRect` (parent coordinates); ends with SetArrangeResult.
  virtual void ArrangeCore(const Rect& finalRect) = 0;
  void SetArrangeResult(Size renderSize, Point offset);

  virtual bool HitTestCore(Point local) const;
  virtual bool IsFocusable() const { return false; }
  // False keeps input events from this element and everything below it (a disabled control).
  virtual bool AcceptsInput() const { return true; }

  // Adds at `index` (the end when past it). Fails with an invalid-operation error when `child`
  // already has a parent or is a window's content, with an argument error when it is this element
  // or one of its ancestors.
  void InsertVisualChild(std::size_t index, std::shared_ptr<UIElement> child);
  void RemoveVisualChild(const UIElement& child);
  void MoveVisualChild(std::size_t from, std::size_t to);
  const std::vector<std::shared_ptr<UIElement>>& VisualChildren() const noexcept { return children_; }
  // Whether `child` may be added by InsertVisualChild; the same failures.
  void CheckCanAdopt(const UIElement& child) const;

  // Called when the element was shown (true) or no longer is, once per change, after layout.
  virtual void OnLoadedStateChanged(bool loaded);
  virtual void OnRenderSizeChanged(Size previousSize, Size newSize);
  virtual void OnLayoutUpdated();
  bool IsLoadedState() const noexcept { return loaded_; }

  virtual void OnPointerPressed(PointerRoutedEventArgs& args);
  virtual void OnPointerMoved(PointerRoutedEventArgs& args);
  virtual void OnPointerReleased(PointerRoutedEventArgs& args);
  virtual void OnPointerCanceled(PointerRoutedEventArgs& args);
  virtual void OnPointerWheelChanged(PointerRoutedEventArgs& args);
  virtual void OnPointerEntered(PointerRoutedEventArgs& args);
  virtual void OnPointerExited(PointerRoutedEventArgs& args);
  virtual void OnPointerCaptureLost(PointerRoutedEventArgs& args);
  virtual void OnTapped(TappedRoutedEventArgs& args);
  virtual void OnDoubleTapped(DoubleTappedRoutedEventArgs& args);
  virtual void OnRightTapped(RightTappedRoutedEventArgs& args);
  virtual void OnManipulationStarting(ManipulationStartingRoutedEventArgs& args);
  virtual void OnManipulationStarted(ManipulationStartedRoutedEventArgs& args);
  virtual void OnManipulationDelta(ManipulationDeltaRoutedEventArgs& args);
  virtual void OnManipulationCompleted(ManipulationCompletedRoutedEventArgs& args);
  virtual void OnKeyDown(KeyRoutedEventArgs& args);
  virtual void OnKeyUp(KeyRoutedEventArgs& args);
  virtual void OnLosingFocus(LosingFocusEventArgs& args);
  virtual void OnGotFocus(RoutedEventArgs& args);
  virtual void OnLostFocus(RoutedEventArgs& args);
  virtual void OnDragEnter(DragEventArgs& args);
  virtual void OnDragOver(DragEventArgs& args);
  virtual void OnDragLeave(DragEventArgs& args);
  virtual void OnDrop(DragEventArgs& args);

  // Whether a press on `pressed` (this element or one below it) drags from this element.
  virtual bool IsDragSourceFor(const std::shared_ptr<UIElement>& pressed) const;
  // The drag from `pressed` is starting: fill the data, or cancel. The base raises DragStarting.
  virtual void OnDragStarting(const std::shared_ptr<UIElement>& pressed, DragStartingEventArgs& args);
  // The drag this element started ended; the base raises DropCompleted.
  virtual void OnDragCompleted(DataPackageOperation result);

  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
  // The window redraws the area of this element and those below it, where it was and where it
  // will be after layout. Nothing while the element is not shown.
  void InvalidateDrawing() override;
  DependencyObject* InheritanceParent() const override { return parent_; }
  void ForEachInheritanceChild(const std::function<void(DependencyObject&)>& action) override;

 private:
  friend class DamageTracker;
  friend class DragDropController;
  friend class FocusTracker;
  friend class InputManager;
  friend class InputRoute;
  friend class ManipulationRecognizer;
  friend class Window;

  void AttachToWindow(UI::Window* window);
  void DetachFromWindow();
  void SetLoadedState(bool loaded);

  UIElement* parent_ = nullptr;
  UI::Window* window_ = nullptr;
  std::vector<std::shared_ptr<UIElement>> children_;

  Size desired_;
  Size renderSize_;
  Point offset_;
  Size previousAvailable_;
  Rect previousFinal_;
  bool measureDirty_ = true;
  bool arrangeDirty_ = true;
  bool neverMeasured_ = true;
  bool neverArranged_ = true;
  bool loaded_ = false;
  // Waiting in the window's damage tracker.
  bool drawingPending_ = false;
  // What the element and those below it covered in the window when the tracker last looked.
  Rect drawnArea_;
  UI::FocusState focusState_ = UI::FocusState::Unfocused;
};

}  // namespace Platform::UI
