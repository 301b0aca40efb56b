#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

#include "editor/workspace/FrameGeometry.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/INotifyPropertyChanged.h"
#include "platform/ui/core/Point.h"
#include "platform/ui/layout/Canvas.h"

namespace Platform::UI {
class CoreCursor;
class FrameworkElement;
class ManipulationCompletedRoutedEventArgs;
class ManipulationDeltaRoutedEventArgs;
class ManipulationStartedRoutedEventArgs;
class PointerRoutedEventArgs;
class UIElement;
}  // namespace Platform::UI

namespace LumivaPro::Views {

// What the sprite frame and the group frame share: their place on the swap chain, the eight
// resize handles with the glyphs that stand in for the pointer over them, the two cursors, and
// point conversions that allocate nothing, since they run per pointer event and per frame.
class TransformSpriteViewBase : public Platform::UI::Canvas {
 public:
  using Sender = std::shared_ptr<Platform::Runtime::Object>;

  // The handles, in the order of their glyphs.
  enum class Handle : std::size_t {
    LeftTop, TopMiddle, RightTop, LeftMiddle, RightMiddle, LeftBottom, BottomMiddle, RightBottom
  };
  static constexpr std::size_t HandleCount = 8;
  static constexpr std::array<const char*, HandleCount> HandleNames{
      "LeftTop", "TopMiddle", "RightTop", "LeftMiddle", "RightMiddle", "LeftBottom", "BottomMiddle", "RightBottom"};
  static constexpr std::array<const char*, HandleCount> GlyphNames{
      "PART_Left_Top", "PART_NS_Top", "PART_Right_Top", "PART_EW_Left",
      "PART_EW_Right", "PART_Left_Bottom", "PART_NS_Bottom", "PART_Right_Bottom"};

  using Edge = Editor::Workspace::FrameGeometry::Edge;

  TransformSpriteViewBase();
  ~TransformSpriteViewBase() override;

  // Edge moves: the box shrinks by d on one side (grows for a negative d), the opposite edge
  // staying where it is on screen.
  void Top(double d) { MoveEdge(Edge::Top, d); }
  void Bottom(double d) { MoveEdge(Edge::Bottom, d); }
  void Left(double d) { MoveEdge(Edge::Left, d); }
  void Right(double d) { MoveEdge(Edge::Right, d); }

  Platform::UI::Point RelativePositionToSwapChain() const;
  void RelativePositionToSwapChain(Platform::UI::Point value);
  // Writes the place only when it moved (a boxed point costs an allocation, and the cell views
  // place themselves at every layout pass), and gives the place as the property reads it.
  Platform::UI::Point PlaceOnSwapChain(Platform::UI::Point value);
  static const Platform::UI::DependencyProperty& RelativePositionToSwapChainProperty();

  const std::shared_ptr<Platform::UI::CoreCursor>& DefaultCursor() const { return defaultCursor_; }
  const std::shared_ptr<Platform::UI::CoreCursor>& RotationCursor() const { return rotationCursor_; }
  bool IsManipulation() const { return isManipulation_; }
  // Cleared by any drag on the frame that is not a move of its body, the crop frame's included.
  void IsManipulation(bool value) { isManipulation_ = value; }
  Platform::UI::Point StartPoint() const { return startPoint_; }
  const std::shared_ptr<Platform::UI::FrameworkElement>& HandleElement(Handle handle) const {
    return handles_[static_cast<std::size_t>(handle)];
  }
  const std::shared_ptr<Platform::UI::FrameworkElement>& Glyph(Handle handle) const {
    return glyphs_[static_cast<std::size_t>(handle)];
  }

  // ---- handlers shared by the handles (the markup names them on each handle) ----
  void ResizeManipulationStarted(const Sender& sender, Platform::UI::ManipulationStartedRoutedEventArgs& e);
  void Handle_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void Handle_PointerMoved(const Sender& sender, Platform::UI::PointerRoutedEventArgs& e);
  void Handle_PointerExited(const Sender& sender, Platform::UI::PointerRoutedEventArgs& e);
  void AllManipulationsCompleted(const Sender& sender, Platform::UI::ManipulationCompletedRoutedEventArgs& e);
  void Rotate_PointerMoved(const Sender& sender, Platform::UI::PointerRoutedEventArgs& e);
  void Rotate_PointerExited(const Sender& sender, Platform::UI::PointerRoutedEventArgs& e);

 protected:
  // Finds the named handles and glyphs after the markup has loaded.
  void FindHandles();
  // One drag step of a resize handle, with the pointer in the handle's coordinates.
  virtual void OnHandleStep(Handle handle, Platform::UI::Point position) = 0;
  virtual void MoveEdge(Edge edge, double d) = 0;
  // A handle's step on a box of the given size: a side handle moves its edge when the size
  // stays within the limits (both ends included); a corner moves the horizontal edge by the
  // horizontal motion and the vertical one so as to keep the aspect, or nothing when either
  // side would leave the limits. True when a corner step was applied.
  bool ResizeStep(Handle handle, Platform::UI::Point position, double width, double height, double minSize,
                  double maxSize);
  // `point` in `from`'s coordinates, in this frame's.
  Platform::UI::Point ToFrame(const Platform::UI::UIElement& from, Platform::UI::Point point) const;
  // The centre of `element` in this frame's coordinates.
  Platform::UI::Point CentreInFrame(const Platform::UI::FrameworkElement& element) const;
  static void SetWindowCursor(const std::shared_ptr<Platform::UI::CoreCursor>& cursor);
  // Keeps the body's turn at the source's "Rotation" (markup binds no transform): the source is
  // the frame's sprite or group, and ApplyRotation reads it.
  void TrackRotation(const std::shared_ptr<Platform::Runtime::INotifyPropertyChanged>& source);
  virtual void ApplyRotation() {}

 private:
  std::optional<Handle> HandleOf(const Sender& sender) const;

  std::array<std::shared_ptr<Platform::UI::FrameworkElement>, HandleCount> handles_;
  std::array<std::shared_ptr<Platform::UI::FrameworkElement>, HandleCount> glyphs_;
  std::shared_ptr<Platform::UI::CoreCursor> defaultCursor_, rotationCursor_;
  std::weak_ptr<Platform::Runtime::INotifyPropertyChanged> rotationSource_;
  Platform::Runtime::EventToken rotationToken_;
  bool isManipulation_ = false;
  Platform::UI::Point startPoint_;
};

}  // namespace LumivaPro::Views
