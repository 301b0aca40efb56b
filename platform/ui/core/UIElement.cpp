/*
 * Keeps a tree in which a parent owns its children through shared pointers and a child points back
 * with a raw one. Tree and property changes set dirty flags on the element and upwards, then ask
 * the window to schedule layout. Measure settles the desired size before Arrange places the
 * element, and Arrange measures first if that was left out. The window pointer is spread over a
 * whole subtree on attachment; without it, layout scheduling, redrawing, focus and capture have no
 * effect. The end registers names and accessors for lookup at run time.
 */
#include "platform/ui/core/UIElement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/input/DragEventArgs.h"
#include "platform/ui/media/CacheMode.h"
#include "platform/ui/rendering/DamageTracker.h"
#include "platform/ui/popups/FlyoutBase.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/media/MatrixTransform.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/shapes/RectangleGeometry.h"
#include "platform/ui/media/Transform.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

using Runtime::Value;

// Visibility also invalidates the parent's measure, because a collapsed element asks for no space
// and its siblings may move. Opacity, the render transform and the clip carry only AffectsRender:
// changing them redraws without a layout pass.
PLATFORM_UI_PROPERTY(UIElement, UI::Visibility, Visibility,
                     PropertyMetadata(UI::Visibility::Visible, PropertyOptions::AffectsMeasure |
                                                                   PropertyOptions::AffectsParentMeasure |
                                                                   PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(UIElement, double, Opacity, PropertyMetadata(1.0, PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(UIElement, bool, IsHitTestVisible, PropertyMetadata(true))
PLATFORM_UI_PROPERTY(UIElement, std::shared_ptr<Transform>, RenderTransform,
                     PropertyMetadata(Value(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(UIElement, Point, RenderTransformOrigin, PropertyMetadata(Point(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(UIElement, UI::ManipulationModes, ManipulationMode, PropertyMetadata(UI::ManipulationModes::System))
PLATFORM_UI_PROPERTY(UIElement, bool, IsTapEnabled, PropertyMetadata(true))
PLATFORM_UI_PROPERTY(UIElement, bool, IsDoubleTapEnabled, PropertyMetadata(true))
PLATFORM_UI_PROPERTY(UIElement, bool, IsRightTapEnabled, PropertyMetadata(true))
PLATFORM_UI_PROPERTY(UIElement, std::shared_ptr<FlyoutBase>, ContextFlyout, PropertyMetadata())
PLATFORM_UI_PROPERTY(UIElement, bool, CanDrag, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(UIElement, bool, AllowDrop, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(UIElement, std::shared_ptr<UI::CacheMode>, CacheMode, PropertyMetadata())
PLATFORM_UI_PROPERTY(UIElement, std::shared_ptr<RectangleGeometry>, Clip,
                     PropertyMetadata(Value(), PropertyOptions::AffectsRender))

UIElement::UIElement() = default;

// Children may outlive this element through other shared pointers, so their raw back pointers must
// be cleared or they would dangle.
UIElement::~UIElement() {
  for (const auto& child : children_) child->parent_ = nullptr;
}

// The back pointer is raw, so a shared pointer is made from the parent itself; this needs the
// parent to be owned by a shared_ptr.
std::shared_ptr<UIElement> UIElement::VisualParent() const {
  return parent_ ? std::static_pointer_cast<UIElement>(parent_->shared_from_this()) : nullptr;
}

const std::shared_ptr<UIElement>& UIElement::VisualChild(std::size_t index) const {
  if (index >= children_.size()) throw Runtime::ArgumentOutOfRangeException("index");
  return children_[index];
}

// Goes through the virtual AppendChildrenInZOrder, so an override of that order shows here too.
// The raw pointers own nothing and hold only as long as the children live.
std::vector<UIElement*> UIElement::ChildrenInZOrder() const {
  std::vector<UIElement*> ordered;
  ordered.reserve(children_.size());
  AppendChildrenInZOrder(ordered);
  return ordered;
}

void UIElement::AppendChildrenInZOrder(std::vector<UIElement*>& ordered) const {
  for (const auto& child : children_) ordered.push_back(child.get());
}

// The climb starts at this element itself, so adding an element to itself fails as well as adding
// one of its ancestors; either would make a cycle that the loops over parent_ never leave.
void UIElement::CheckCanAdopt(const UIElement& child) const {
  for (const UIElement* ancestor = this; ancestor; ancestor = ancestor->parent_)
    if (ancestor == &child) throw Runtime::ArgumentException("An element cannot be its own descendant.", "child");
  // An element without a parent that is shown is a window's content.
  if (child.parent_ || child.window_)
    throw Runtime::InvalidOperationException("The element is already the child of another element.");
}

void UIElement::InsertVisualChild(std::size_t index, std::shared_ptr<UIElement> child) {
  VerifyAccess();
  if (!child) throw Runtime::ArgumentNullException("child");
  // All checks come before the first change, so a refused child leaves both trees as they were.
  CheckCanAdopt(*child);
  index = std::min(index, children_.size());
  auto* adopted = child.get();
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  // The parent is set before inherited values are refreshed, because InheritanceParent returns it.
  // Attaching comes before InvalidateDrawing, which does nothing while the child has no window.
  adopted->parent_ = this;
  adopted->RefreshInheritedValues();
  if (window_) {
    adopted->AttachToWindow(window_);
    adopted->InvalidateDrawing();
  }
  InvalidateMeasure();
}

void UIElement::RemoveVisualChild(const UIElement& child) {
  VerifyAccess();
  auto found = std::find_if(children_.begin(), children_.end(),
                            [&](const auto& candidate) { return candidate.get() == &child; });
  // An element that is not a child here is ignored without an error.
  if (found == children_.end()) return;
  // Moving the pointer out keeps the child alive after the erase, even if this list held the last
  // reference to it; `child` is still used through `removed` below.
  auto removed = std::move(*found);
  children_.erase(found);
  removed->parent_ = nullptr;
  if (window_) {
    auto* window = window_;
    // The tracker drops the element before DetachFromWindow resets its pending flag and drawn
    // area.
    window->damage_->Forget(*removed);
    removed->DetachFromWindow();
    window->OnSubtreeDetached(*removed);
  }
  // With parent_ already null, this drops the values that came from the old parent.
  removed->RefreshInheritedValues();
  InvalidateMeasure();
}

void UIElement::MoveVisualChild(std::size_t from, std::size_t to) {
  VerifyAccess();
  if (from >= children_.size()) throw Runtime::ArgumentOutOfRangeException("from");
  if (to >= children_.size()) throw Runtime::ArgumentOutOfRangeException("to");
  auto moved = std::move(children_[from]);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(from));
  // `to` is the position in the finished list, counted after the removal. Moving 0 to 2 in A, B, C
  // first leaves B, C and then gives B, C, A, so children_[to] is the moved child.
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
  children_[to]->InvalidateDrawing();
  InvalidateMeasure();
}

void UIElement::ForEachInheritanceChild(const std::function<void(DependencyObject&)>& action) {
  // A copy: a handler of the change may add or remove children.
  auto children = children_;
  // The copied shared pointers also keep each child alive if a handler removes it.
  for (const auto& child : children) action(*child);
}

// Sets the pointer on the whole subtree, a parent before its children. The queue receives a shared
// pointer, so elements must be owned by one before they are shown.
void UIElement::AttachToWindow(UI::Window* window) {
  window_ = window;
  window->QueueLoadedChange(std::static_pointer_cast<UIElement>(shared_from_this()));
  for (const auto& child : children_) child->AttachToWindow(window);
}

void UIElement::DetachFromWindow() {
  // The change is queued while window_ is still set; this method requires a non-null window.
  window_->QueueLoadedChange(std::static_pointer_cast<UIElement>(shared_from_this()));
  window_ = nullptr;
  // The pending flag and drawn area describe the window being left, so they must not carry over to
  // the next one.
  drawingPending_ = false;
  drawnArea_ = {};
  for (const auto& child : children_) child->DetachFromWindow();
}

// Repeated states are dropped, so the hook runs once per flip. loaded_ is updated first, so an
// override already sees the new state through IsLoadedState.
void UIElement::SetLoadedState(bool loaded) {
  if (loaded_ == loaded) return;
  loaded_ = loaded;
  OnLoadedStateChanged(loaded);
}

void UIElement::OnLoadedStateChanged(bool) {}
void UIElement::OnRenderSizeChanged(Size, Size) {}
void UIElement::OnLayoutUpdated() {}

// ---- layout

void UIElement::InvalidateMeasure() {
  for (UIElement* element = this; element; element = element->parent_) {
    // The climb stops at an ancestor with both flags set, relying on those above having been
    // marked along with it. The starting element is exempt: elements begin dirty, so its flags say
    // nothing about a parent it has since joined.
    if (element->measureDirty_ && element->arrangeDirty_ && element != this) break;
    element->measureDirty_ = true;
    element->arrangeDirty_ = true;
  }
  if (window_) window_->ScheduleLayout();
}

void UIElement::InvalidateArrange() {
  for (UIElement* element = this; element; element = element->parent_) {
    // Same shortcut as in InvalidateMeasure, but the arrange flag alone decides, and measure
    // results stay valid.
    if (element->arrangeDirty_ && element != this) break;
    element->arrangeDirty_ = true;
  }
  if (window_) window_->ScheduleLayout();
}

void UIElement::UpdateLayout() {
  VerifyAccess();
  if (window_) window_->UpdateLayout();
}

void UIElement::Measure(Size availableSize) {
  VerifyAccess();
  // Infinity is accepted as a constraint and only NaN is refused. The resulting desired size,
  // however, must be finite.
  if (std::isnan(availableSize.Width) || std::isnan(availableSize.Height))
    throw Runtime::ArgumentException("A measure constraint must be a number.", "availableSize");
  // A clean element asked again with the same constraint keeps its desired size; a different
  // constraint measures again even when nothing was invalidated.
  if (!measureDirty_ && !neverMeasured_ && availableSize == previousAvailable_) return;
  previousAvailable_ = availableSize;
  neverMeasured_ = false;
  // A collapsed element wants no space, and MeasureCore is skipped, so the elements below are not
  // measured through it either.
  if (Visibility() == UI::Visibility::Collapsed) {
    desired_ = {};
  } else {
    Size desired = MeasureCore(availableSize);
    if (!std::isfinite(desired.Width) || !std::isfinite(desired.Height))
      throw Runtime::InvalidOperationException("An element measured itself to an infinite size.");
    desired_ = desired;
  }
  measureDirty_ = false;
  // A new measurement forces the next Arrange to run even if it gets the same rectangle as before.
  arrangeDirty_ = true;
}

void UIElement::Arrange(Rect finalRect) {
  VerifyAccess();
  if (std::isnan(finalRect.X) || std::isnan(finalRect.Y) || !std::isfinite(finalRect.Width) ||
      !std::isfinite(finalRect.Height))
    throw Runtime::ArgumentException("An arrange rectangle must be finite.", "finalRect");
  // Brings the desired size up to date first. An element never measured takes the rectangle's size
  // as its constraint; otherwise the last constraint is repeated, so the parent's earlier offer
  // still counts.
  if (measureDirty_ || neverMeasured_) Measure(neverMeasured_ ? finalRect.Size() : previousAvailable_);
  if (!arrangeDirty_ && !neverArranged_ && finalRect == previousFinal_) return;
  previousFinal_ = finalRect;
  neverArranged_ = false;
  // Saved now because ArrangeCore overwrites both fields through SetArrangeResult; the comparisons
  // below need the old values.
  Size previousSize = renderSize_;
  Point previousOffset = offset_;
  if (Visibility() == UI::Visibility::Collapsed) {
    renderSize_ = {};
    offset_ = finalRect.Origin();
  } else {
    ArrangeCore(finalRect);
  }
  arrangeDirty_ = false;
  // A pure move redraws but reports no size change. Going from 100 by 20 at (0, 0) to the same
  // size at (0, 30) stops after this line's work.
  if (previousSize != renderSize_ || previousOffset != offset_) InvalidateDrawing();
  if (previousSize != renderSize_) {
    // A shown element's size change is queued on the window; without a window the hook is called
    // at once.
    if (window_) window_->QueueSizeChanged(std::static_pointer_cast<UIElement>(shared_from_this()), previousSize);
    else OnRenderSizeChanged(previousSize, renderSize_);
  }
}

void UIElement::SetArrangeResult(Size renderSize, Point offset) {
  renderSize_ = renderSize;
  offset_ = offset;
}

void UIElement::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  auto options = args.Property().Metadata().Options;
  // The arrange option matters only without the measure one, since InvalidateMeasure sets both
  // flags. The parent's pair below follows the same rule. Inherits and AffectsRender are not
  // handled here.
  if (HasFlag(options, PropertyOptions::AffectsMeasure)) InvalidateMeasure();
  else if (HasFlag(options, PropertyOptions::AffectsArrange)) InvalidateArrange();
  if (parent_) {
    if (HasFlag(options, PropertyOptions::AffectsParentMeasure)) parent_->InvalidateMeasure();
    else if (HasFlag(options, PropertyOptions::AffectsParentArrange)) parent_->InvalidateArrange();
  }
}

void UIElement::InvalidateDrawing() {
  if (window_) window_->InvalidateDrawing(*this);
}

// ---- coordinates and hit testing

Matrix UIElement::TransformToParent() const {
  Matrix matrix;
  if (auto transform = RenderTransform()) {
    Point origin = RenderTransformOrigin();
    // The origin is a fraction of the rendered size: (0.5, 0.5) on 100 by 50 gives the pivot (50,
    // 25). With a transform that doubles both axes, (100, 25) becomes (50, 0), then (100, 0), then
    // (150, 25); a layout offset of (10, 20) finally makes it (160, 45).
    double x = origin.X * renderSize_.Width, y = origin.Y * renderSize_.Height;
    matrix = Matrix::Translation(-x, -y) * transform->Value() * Matrix::Translation(x, y);
  }
  return matrix * Matrix::Translation(offset_.X, offset_.Y);
}

Matrix UIElement::TransformToRoot() const {
  VerifyAccess();
  Matrix matrix;
  // Each parent's matrix is appended on the right, so the element's own step applies first and the
  // topmost one last.
  for (const UIElement* element = this; element; element = element->parent_)
    matrix = matrix * element->TransformToParent();
  return matrix;
}

std::shared_ptr<GeneralTransform> UIElement::TransformToVisual(const std::shared_ptr<UIElement>& visual) const {
  Matrix toRoot = TransformToRoot();
  if (!visual) return std::make_shared<MatrixTransform>(toRoot);
  auto rootOf = [](const UIElement* element) {
    while (element->parent_) element = element->parent_;
    return element;
  };
  // Going through the root means something only if both elements share it, so the topmost
  // ancestors are compared before any inverse is taken.
  if (rootOf(this) != rootOf(visual.get()))
    throw Runtime::ArgumentException("The element is not in the same tree.", "visual");
  auto fromRoot = visual->TransformToRoot().Inverse();
  if (!fromRoot) throw Runtime::ArgumentException("The element's transform cannot be inverted.", "visual");
  // Up to the root, then down into `visual`. With plain offsets of (30, 40) for this element and
  // (10, 15) for `visual`, the point (0, 0) becomes (20, 25).
  return std::make_shared<MatrixTransform>(toRoot * *fromRoot);
}

Point UIElement::PointFromRoot(Point rootPoint) const {
  auto fromRoot = TransformToRoot().Inverse();
  // Comparisons with NaN are false, so a bounds test such as Rect::Contains rejects this point.
  if (!fromRoot) return {std::nan(""), std::nan("")};
  return fromRoot->Transform(rootPoint);
}

// The base element takes no hit itself; a class that draws something must override this.
bool UIElement::HitTestCore(Point) const { return false; }

// ---- focus and capture

bool UIElement::Focus(UI::FocusState state) {
  VerifyAccess();
  // Unfocused is refused as a request: it is a state to be in, not a way of gaining the focus.
  if (!window_ || state == UI::FocusState::Unfocused) return false;
  return window_->Input().SetFocusedElement(std::static_pointer_cast<UIElement>(shared_from_this()), state);
}

bool UIElement::CapturePointer(const UI::Pointer& pointer) {
  VerifyAccess();
  if (!window_) return false;
  return window_->Input().Capture(std::static_pointer_cast<UIElement>(shared_from_this()), pointer);
}

void UIElement::ReleasePointerCapture(const UI::Pointer& pointer) {
  VerifyAccess();
  if (window_) window_->Input().ReleaseCapture(*this, pointer.PointerId);
}

void UIElement::ReleasePointerCaptures() {
  VerifyAccess();
  if (window_) window_->Input().ReleaseCaptures(*this);
}

// These hooks are empty and raise no events, so an override loses nothing by not calling the base.
// OnDragStarting and OnDragCompleted differ: their base versions raise the event.
void UIElement::OnPointerPressed(PointerRoutedEventArgs&) {}
void UIElement::OnPointerMoved(PointerRoutedEventArgs&) {}
void UIElement::OnPointerReleased(PointerRoutedEventArgs&) {}
void UIElement::OnPointerCanceled(PointerRoutedEventArgs&) {}
void UIElement::OnPointerWheelChanged(PointerRoutedEventArgs&) {}
void UIElement::OnPointerEntered(PointerRoutedEventArgs&) {}
void UIElement::OnPointerExited(PointerRoutedEventArgs&) {}
void UIElement::OnPointerCaptureLost(PointerRoutedEventArgs&) {}
void UIElement::OnTapped(TappedRoutedEventArgs&) {}
void UIElement::OnDoubleTapped(DoubleTappedRoutedEventArgs&) {}
void UIElement::OnRightTapped(RightTappedRoutedEventArgs&) {}
void UIElement::OnManipulationStarting(ManipulationStartingRoutedEventArgs&) {}
void UIElement::OnManipulationStarted(ManipulationStartedRoutedEventArgs&) {}
void UIElement::OnManipulationDelta(ManipulationDeltaRoutedEventArgs&) {}
void UIElement::OnManipulationCompleted(ManipulationCompletedRoutedEventArgs&) {}
void UIElement::OnKeyDown(KeyRoutedEventArgs&) {}
void UIElement::OnKeyUp(KeyRoutedEventArgs&) {}
void UIElement::OnLosingFocus(LosingFocusEventArgs&) {}
void UIElement::OnGotFocus(RoutedEventArgs&) {}
void UIElement::OnLostFocus(RoutedEventArgs&) {}
void UIElement::OnDragEnter(DragEventArgs&) {}
void UIElement::OnDragOver(DragEventArgs&) {}
void UIElement::OnDragLeave(DragEventArgs&) {}
void UIElement::OnDrop(DragEventArgs&) {}

// The pressed element is ignored here, so a press on any descendant passed in can drag this
// element; override to limit that.
bool UIElement::IsDragSourceFor(const std::shared_ptr<UIElement>&) const { return CanDrag(); }

// An override that skips the base keeps DragStarting handlers from running.
void UIElement::OnDragStarting(const std::shared_ptr<UIElement>&, DragStartingEventArgs& args) {
  DragStarting(shared_from_this(), args);
}

void UIElement::OnDragCompleted(DataPackageOperation result) {
  DropCompletedEventArgs args(result);
  // The arguments are created here, so the source must be filled in before the handlers see them.
  args.OriginalSource(shared_from_this());
  DropCompleted(shared_from_this(), args);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Visibility) {
  using Platform::UI::Visibility;
  type.Member("Visible", Visibility::Visible);
  type.Member("Collapsed", Visibility::Collapsed);
}

// The names are written out by hand, so a new enumerator needs its own line to be found by name.
PLATFORM_TYPE(Platform::UI::ManipulationModes) {
  using Platform::UI::ManipulationModes;
  type.Member("None", ManipulationModes::None);
  type.Member("TranslateX", ManipulationModes::TranslateX);
  type.Member("TranslateY", ManipulationModes::TranslateY);
  type.Member("TranslateRailsX", ManipulationModes::TranslateRailsX);
  type.Member("TranslateRailsY", ManipulationModes::TranslateRailsY);
  type.Member("Rotate", ManipulationModes::Rotate);
  type.Member("Scale", ManipulationModes::Scale);
  type.Member("TranslateInertia", ManipulationModes::TranslateInertia);
  type.Member("RotateInertia", ManipulationModes::RotateInertia);
  type.Member("ScaleInertia", ManipulationModes::ScaleInertia);
  type.Member("All", ManipulationModes::All);
  type.Member("System", ManipulationModes::System);
}

PLATFORM_TYPE(Platform::UI::UIElement) {
  using namespace Platform::UI;
  using E = UIElement;
  type.Base<DependencyObject>();
  // Getter and setter share one name, so the same expression appears twice; RegisterProperty's
  // parameter types pick the const overload first and the one taking a value second.
  RegisterProperty(type, E::VisibilityProperty(), &E::Visibility, &E::Visibility);
  RegisterProperty(type, E::ClipProperty(), &E::Clip, &E::Clip);
  RegisterProperty(type, E::OpacityProperty(), &E::Opacity, &E::Opacity);
  RegisterProperty(type, E::IsHitTestVisibleProperty(), &E::IsHitTestVisible, &E::IsHitTestVisible);
  RegisterProperty(type, E::RenderTransformProperty(), &E::RenderTransform, &E::RenderTransform);
  RegisterProperty(type, E::RenderTransformOriginProperty(), &E::RenderTransformOrigin, &E::RenderTransformOrigin);
  RegisterProperty(type, E::ManipulationModeProperty(), &E::ManipulationMode, &E::ManipulationMode);
  RegisterProperty(type, E::IsTapEnabledProperty(), &E::IsTapEnabled, &E::IsTapEnabled);
  RegisterProperty(type, E::IsDoubleTapEnabledProperty(), &E::IsDoubleTapEnabled, &E::IsDoubleTapEnabled);
  RegisterProperty(type, E::IsRightTapEnabledProperty(), &E::IsRightTapEnabled, &E::IsRightTapEnabled);
  RegisterProperty(type, E::ContextFlyoutProperty(), &E::ContextFlyout, &E::ContextFlyout);
  RegisterProperty(type, E::CanDragProperty(), &E::CanDrag, &E::CanDrag);
  RegisterProperty(type, E::AllowDropProperty(), &E::AllowDrop, &E::AllowDrop);
  RegisterProperty(type, E::CacheModeProperty(), &E::CacheMode, &E::CacheMode);
}
