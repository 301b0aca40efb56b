#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/core/Point.h"
#include "platform/ui/input/DataPackage.h"

namespace Platform::Threading {
template <class T>
class Task;
}

namespace Platform::UI {

class DragEventArgs;
class DragUIOverride;
class UIElement;
class Window;

// The drag in progress (see InputManager): from its source through the targets under the pointer
// to the drop, the cancel, and the source's completion once the target's deferrals are done. Part
// of InputManager, which hands it the pointer that drags.
class DragDropController {
 public:
  // The drag as its visual shows it.
  struct View {
    Point position;
    DataPackageOperation acceptedOperation = DataPackageOperation::None;
    std::string caption;
    bool captionVisible = true;
    bool glyphVisible = true;
    bool contentVisible = true;
  };

  // `hitTarget` gives the element under a position.
  DragDropController(Window& window, std::function<std::shared_ptr<UIElement>(Point)> hitTarget);
  ~DragDropController();

  std::optional<View> Current() const;
  bool IsActive() const { return drag_ != nullptr; }
  bool IsDraggedBy(std::uint32_t pointerId) const { return drag_ && drag_->pointerId == pointerId; }

  // Offers the press on `pressed` at `pressPosition` as a drag to the first drag source from it
  // up; true when one started it. The pointer, now at `position`, then belongs to the drag.
  bool TryStart(const std::shared_ptr<UIElement>& pressed, Point pressPosition, std::uint32_t pointerId, Point position);
  // The pointer moved: the target under it hears enter, over or leave.
  void Update(Point position);
  void Cancel();
  // The pointer was released at `position`: the target takes the drop, or the drag is cancelled.
  void End(Point position);

 private:
  enum class DragEventKind { Enter, Over, Leave, Drop };

  struct Drag {
    std::uint32_t pointerId = 0;
    std::weak_ptr<UIElement> source;
    std::shared_ptr<DataPackageView> data;
    DataPackageOperation allowed = DataPackageOperation::None;
    std::weak_ptr<UIElement> target;
    std::shared_ptr<DragUIOverride> visual;
    DataPackageOperation accepted = DataPackageOperation::None;
    Point position;
  };

  bool IsShown(const std::shared_ptr<UIElement>& element) const;
  std::shared_ptr<UIElement> DropTarget(const std::shared_ptr<UIElement>& hit) const;
  void RaiseDrag(const std::shared_ptr<UIElement>& target, DragEventArgs& args, DragEventKind kind);
  void LeaveTarget();
  static Threading::Task<void> FinishDrop(std::shared_ptr<DragEventArgs> args, std::weak_ptr<UIElement> source);

  Window& window_;
  std::function<std::shared_ptr<UIElement>(Point)> hitTarget_;
  std::unique_ptr<Drag> drag_;
};

}  // namespace Platform::UI
