#pragma once

#include <cstddef>
#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/layout/Panel.h"

namespace Platform::UI {

class ItemsControl;
class ScrollViewer;

// The items panel of a long list: it holds containers only for the items in the view of the
// scroll viewer it is in and for one view's length before and after it, and hands the others back
// to its items control for reuse. Outside a scroll viewer, the view is the height it is measured
// with (everything when that is unbounded). It scrolls vertically. Used outside an items
// control, it shows nothing.
class VirtualizingPanel : public Panel {
 public:
  ~VirtualizingPanel() override;

 protected:
  VirtualizingPanel();

  // The span of the panel, along the scroll axis, that is in view (length may be infinite).
  struct View {
    double start = 0;
    double length = 0;
  };

  // Measures the items of a list that is not empty, in `view`.
  virtual Size MeasureItems(Size availableSize, View view, std::size_t count) = 0;
  Size MeasureOverride(Size availableSize) final;

  // Realises the containers of [first, last) and lets the others go.
  void Realize(std::size_t first, std::size_t last);
  // The span realised last.
  std::size_t First() const noexcept { return first_; }
  std::size_t Last() const noexcept { return last_; }
  // The realised container of the item at `index`; null when it has none.
  std::shared_ptr<UIElement> ContainerAt(std::size_t index) const;
  // For arranging: measures again when the view is no longer the one measured for.
  void MeasureAgainIfViewMoved();

  // The first item and one past the last inside [start, end) of items laid out `pitch` apart
  // from 0, within [0, count); the items at `start` are inside even when start == end. A pitch
  // under one pixel counts as one, so items of no size still give a bounded span.
  static void Span(double start, double end, double pitch, std::size_t count, std::size_t& first, std::size_t& last);

 private:
  friend class ItemsControl;
  View CurrentView(double measuredLength) const;
  std::shared_ptr<ScrollViewer> FindHost() const;
  void Watch(const std::shared_ptr<ScrollViewer>& host);

  std::weak_ptr<ItemsControl> owner_;
  std::weak_ptr<ScrollViewer> host_;
  Runtime::EventToken viewChangedToken_;
  View measured_;
  std::size_t first_ = 0;
  std::size_t last_ = 0;
  double measuredLength_ = 0;
};

}  // namespace Platform::UI
