#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/core/FrameworkElement.h"

namespace Platform::UI {

// How an open layer of the popup root treats input that misses it.
enum class PopupLayerKind {
  // Input that misses it goes on to what lies below.
  Plain,
  // A press that misses it closes it and goes no further; other input that misses it reaches
  // nothing but its pass-through element.
  LightDismiss,
  // Fills the window: nothing below it takes input.
  Modal,
};

// The window's layer above its content: the open popups, flyouts and dialogs, in opening order.
// The last opened is drawn on top and takes input first.
class PopupRoot final : public FrameworkElement {
 public:
  struct Layer {
    std::shared_ptr<UIElement> element;
    PopupLayerKind kind = PopupLayerKind::Plain;
    // Top-left corner in window coordinates; a modal layer fills the window instead.
    Point position;
    // Asks the owner to close: a light dismiss or Escape. The owner may refuse.
    std::function<void()> dismiss;
    // The window is going: the owner ends at once, leaving no caller waiting.
    std::function<void()> end;
    std::weak_ptr<UIElement> passThrough;
  };

  // Fails with an invalid-operation error for an element that already has a parent.
  void Open(Layer layer);
  // Nothing for an element that is not open.
  void Close(const UIElement& element);
  void MoveTo(const UIElement& element, Point position);
  bool IsOpen(const UIElement& element) const;
  bool Empty() const noexcept { return layers_.empty(); }
  // Top first.
  std::vector<Layer> Layers() const { return {layers_.rbegin(), layers_.rend()}; }
  const Layer* Top() const { return layers_.empty() ? nullptr : &layers_.back(); }
  bool HasModal() const;

 protected:
  Size MeasureOverride(Size availableSize) override;
  Size ArrangeOverride(Size finalSize) override;

 private:
  std::vector<Layer> layers_;
};

}  // namespace Platform::UI
