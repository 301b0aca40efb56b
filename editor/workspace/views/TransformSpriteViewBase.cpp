/*
 * Turns pointer input on the frame's handles into cursor, glyph and resize changes. FindHandles
 * has to run first, because handlers recognise their sender by looking it up among the stored
 * handles, and the index found also selects the glyph. A drag start stores the pointer position;
 * each delta then goes to the derived class's OnHandleStep, and ResizeStep is there to turn such a
 * step into MoveEdge calls. Rotation arrives separately, through a subscription to the tracked
 * source.
 */
#include "editor/workspace/views/TransformSpriteViewBase.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/input/CoreCursor.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/window/Window.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY(TransformSpriteViewBase, Point, RelativePositionToSwapChain, PropertyMetadata(Point()))

TransformSpriteViewBase::TransformSpriteViewBase()
    : defaultCursor_(std::make_shared<CoreCursor>(CoreCursorType::Arrow, 0)),
      rotationCursor_(std::make_shared<CoreCursor>(CoreCursorType::Cross, 1)) {}

TransformSpriteViewBase::~TransformSpriteViewBase() {
  // The source may outlive the frame, so its event should not keep a handler for a frame that is
  // gone.
  if (const auto source = rotationSource_.lock()) source->PropertyChanged().remove(rotationToken_);
}

void TransformSpriteViewBase::TrackRotation(const std::shared_ptr<Platform::Runtime::INotifyPropertyChanged>& source) {
  // There is one token for one source, so the old subscription must go before the token is
  // overwritten.
  if (const auto previous = rotationSource_.lock()) previous->PropertyChanged().remove(rotationToken_);
  rotationSource_.reset();
  if (source) {
    // A strong capture would let the source keep the frame alive. shared_from_this also means that
    // a source can be tracked only once a shared_ptr owns the frame, not from the constructor.
    std::weak_ptr<TransformSpriteViewBase> weak =
        std::static_pointer_cast<TransformSpriteViewBase>(shared_from_this());
    rotationToken_ = source->PropertyChanged().add([weak](const auto&, const auto& args) {
      if (args.PropertyName() != "Rotation") return;
      if (const auto self = weak.lock()) self->ApplyRotation();
    });
    rotationSource_ = source;
  }
  // Runs at once, and for a null source too, so the turn is brought up to date without waiting for
  // a change.
  ApplyRotation();
}

void TransformSpriteViewBase::FindHandles() {
  // One index ties a handle to its glyph, so both name arrays must stay in the order of the Handle
  // enum.
  for (std::size_t i = 0; i < HandleCount; ++i) {
    handles_[i] = XamlReader::GetPart<FrameworkElement>(*this, HandleNames[i]);
    glyphs_[i] = XamlReader::GetPart<FrameworkElement>(*this, GlyphNames[i]);
  }
}

std::optional<TransformSpriteViewBase::Handle> TransformSpriteViewBase::HandleOf(const Sender& sender) const {
  // Empty slots are skipped, so a null sender cannot match a handle that was not found.
  for (std::size_t i = 0; i < HandleCount; ++i)
    if (handles_[i] && handles_[i] == sender) return static_cast<Handle>(i);
  return std::nullopt;
}

Point TransformSpriteViewBase::ToFrame(const UIElement& from, Point point) const {
  // Goes by way of the root: out of the element's coordinates into the root's, then into this
  // frame's.
  return PointFromRoot(from.TransformToRoot().Transform(point));
}

Point TransformSpriteViewBase::CentreInFrame(const FrameworkElement& element) const {
  return ToFrame(element, Point{element.ActualWidth() / 2, element.ActualHeight() / 2});
}

void TransformSpriteViewBase::SetWindowCursor(const std::shared_ptr<CoreCursor>& cursor) {
  if (auto window = Window::Current()) window->PointerCursor(cursor);
}

void TransformSpriteViewBase::ResizeManipulationStarted(const Sender&, ManipulationStartedRoutedEventArgs& e) {
  // Kept in the handle's own coordinates, the same space as the positions that later deltas pass
  // to ResizeStep.
  startPoint_ = e.Position();
}

void TransformSpriteViewBase::Handle_ManipulationDelta(const Sender& sender, ManipulationDeltaRoutedEventArgs& e) {
  const auto handle = HandleOf(sender);
  if (!handle) return;
  isManipulation_ = false;
  // A null cursor hides the pointer while the glyph stands in for it.
  SetWindowCursor(nullptr);
  Glyph(*handle)->Visibility(Visibility::Visible);
  OnHandleStep(*handle, e.Position());
}

bool TransformSpriteViewBase::ResizeStep(Handle handle, Point pt, double width, double height, double minSize,
                                         double maxSize) {
  namespace Geometry = Editor::Workspace::FrameGeometry;
  // The start is not advanced between steps, so each distance is measured from where the drag
  // began on the handle.
  const Point start = startPoint_;
  // Returns false even when the edge moved, because true is reserved for corner steps.
  auto side = [&](Edge edge, double size, double d) {
    if (Geometry::SideStepAllowed(size, d, minSize, maxSize)) MoveEdge(edge, d);
    return false;
  };
  // Each difference is ordered so that moving inwards is positive and shrinks the box. Dragging
  // the bottom handle from Y 10 to Y 25 gives 10 - 25 = -15, so the box grows by 15.
  switch (handle) {
    case Handle::TopMiddle: return side(Edge::Top, height, pt.Y - start.Y);
    case Handle::BottomMiddle: return side(Edge::Bottom, height, start.Y - pt.Y);
    case Handle::LeftMiddle: return side(Edge::Left, width, pt.X - start.X);
    case Handle::RightMiddle: return side(Edge::Right, width, start.X - pt.X);
    default: break;
  }
  const bool right = handle == Handle::RightTop || handle == Handle::RightBottom;
  const bool top = handle == Handle::LeftTop || handle == Handle::RightTop;
  // A corner reads only the horizontal motion. On a 200 by 100 box a dx of 20 needs a dy of 10 to
  // keep the aspect, giving 180 by 90. The step is checked before either edge moves, so a refused
  // one leaves both in place.
  const double dx = right ? start.X - pt.X : pt.X - start.X;
  const auto dy = Geometry::CornerStep(width, height, dx, minSize, maxSize);
  if (!dy) return false;
  MoveEdge(right ? Edge::Right : Edge::Left, dx);
  MoveEdge(top ? Edge::Top : Edge::Bottom, *dy);
  return true;
}

void TransformSpriteViewBase::Handle_PointerMoved(const Sender& sender, PointerRoutedEventArgs& e) {
  const auto handle = HandleOf(sender);
  if (!handle) return;
  SetWindowCursor(nullptr);
  const auto& glyph = Glyph(*handle);
  const Point point = e.GetCurrentPoint(HandleElement(*handle)).Position;
  const double width = glyph->ActualWidth(), height = glyph->ActualHeight();
  // Centres the glyph on the pointer: at (10, 6) a 20 by 20 glyph gets left 0 and top -4. The
  // negative right and bottom margins let it reach past the handle's area without being squeezed.
  glyph->Margin(Thickness(point.X - width / 2, point.Y - height / 2, -width, -height));
  glyph->Visibility(Visibility::Visible);
}

void TransformSpriteViewBase::Handle_PointerExited(const Sender& sender, PointerRoutedEventArgs&) {
  const auto handle = HandleOf(sender);
  if (!handle) return;
  SetWindowCursor(defaultCursor_);
  Glyph(*handle)->Visibility(Visibility::Collapsed);
}

void TransformSpriteViewBase::AllManipulationsCompleted(const Sender&, ManipulationCompletedRoutedEventArgs&) {
  SetWindowCursor(defaultCursor_);
  // Collapses every glyph found, not just the sender's, so none is left showing after a drag.
  for (const auto& glyph : glyphs_)
    if (glyph) glyph->Visibility(Visibility::Collapsed);
}

void TransformSpriteViewBase::Rotate_PointerMoved(const Sender&, PointerRoutedEventArgs&) {
  SetWindowCursor(rotationCursor_);
}

void TransformSpriteViewBase::Rotate_PointerExited(const Sender&, PointerRoutedEventArgs&) {
  SetWindowCursor(defaultCursor_);
}

Point TransformSpriteViewBase::PlaceOnSwapChain(Point value) {
  if (RelativePositionToSwapChain() != value) RelativePositionToSwapChain(value);
  return RelativePositionToSwapChain();
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::TransformSpriteViewBase) {
  using V = LumivaPro::Views::TransformSpriteViewBase;
  type.Base<Platform::UI::Canvas>();
  Platform::UI::RegisterProperty(type, V::RelativePositionToSwapChainProperty(), &V::RelativePositionToSwapChain,
                                 &V::RelativePositionToSwapChain);
  // The markup refers to the handlers by these strings, so a rename must be made in both places.
  type.Method("ResizeManipulationStarted", &V::ResizeManipulationStarted);
  type.Method("Handle_ManipulationDelta", &V::Handle_ManipulationDelta);
  type.Method("Handle_PointerMoved", &V::Handle_PointerMoved);
  type.Method("Handle_PointerExited", &V::Handle_PointerExited);
  type.Method("AllManipulationsCompleted", &V::AllManipulationsCompleted);
  type.Method("Rotate_PointerMoved", &V::Rotate_PointerMoved);
  type.Method("Rotate_PointerExited", &V::Rotate_PointerExited);
}
