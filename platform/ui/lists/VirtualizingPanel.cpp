/*
 * Base for panels that create containers only for the items in view. Measuring finds the
 * surrounding ScrollViewer, converts its offset into the panel's own coordinates and hands that
 * view to MeasureItems; Span turns a stretch of pixels into an item range and Realize has the
 * owner build it. Each ViewChanged of the host invalidates the measure, so the range follows
 * scrolling.
 */
#include "platform/ui/lists/VirtualizingPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/lists/ItemsControl.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

VirtualizingPanel::VirtualizingPanel() = default;

VirtualizingPanel::~VirtualizingPanel() {
  if (auto host = host_.lock()) host->ViewChanged.remove(viewChangedToken_);
}

void VirtualizingPanel::Realize(std::size_t first, std::size_t last) {
  first_ = first;
  last_ = last;
  if (auto owner = owner_.lock()) owner->RealizeRange(first, last);
}

Size VirtualizingPanel::MeasureOverride(Size availableSize) {
  // Looked up at each measure, since the panel may have moved under another viewer.
  Watch(FindHost());
  measuredLength_ = availableSize.Height;
  // Remembered so that arranging can tell when the view moved since.
  measured_ = CurrentView(measuredLength_);
  auto owner = owner_.lock();
  std::size_t count = owner ? owner->ItemCount() : 0;
  if (count == 0) {
    Realize(0, 0);
    return {};
  }
  return MeasureItems(availableSize, measured_, count);
}

std::shared_ptr<UIElement> VirtualizingPanel::ContainerAt(std::size_t index) const {
  auto owner = owner_.lock();
  if (!owner) return nullptr;
  auto container = owner->ContainerFromIndex(index);
  // A container that is not a direct visual child of this panel is treated as absent.
  return container && container->VisualParent().get() == this ? container : nullptr;
}

std::shared_ptr<ScrollViewer> VirtualizingPanel::FindHost() const {
  for (auto parent = VisualParent(); parent; parent = parent->VisualParent())
    if (auto host = std::dynamic_pointer_cast<ScrollViewer>(parent)) return host;
  return nullptr;
}

void VirtualizingPanel::Watch(const std::shared_ptr<ScrollViewer>& host) {
  auto previous = host_.lock();
  if (previous == host) return;
  if (previous) previous->ViewChanged.remove(viewChangedToken_);
  host_ = host;
  viewChangedToken_ = {};
  if (!host) return;
  std::weak_ptr<VirtualizingPanel> weak = std::static_pointer_cast<VirtualizingPanel>(shared_from_this());
  // The weak pointer keeps the host's event from holding the panel alive.
  viewChangedToken_ = host->ViewChanged.add([weak](const auto&, const ScrollViewerViewChangedEventArgs&) {
    if (auto self = weak.lock()) self->InvalidateMeasure();
  });
}

VirtualizingPanel::View VirtualizingPanel::CurrentView(double measuredLength) const {
  auto host = host_.lock();
  if (!host) return {0, measuredLength};
  // Where the panel's top sits within the scrolled content, from the last arrangement. The
  // content's own offset is left out: it is the scroll offset, which may have moved since.
  double top = 0;
  const UIElement* element = this;
  std::shared_ptr<UIElement> parent = VisualParent();
  while (parent && parent != host) {
    top += element->VisualOffset().Y;
    element = parent.get();
    parent = parent->VisualParent();
  }
  if (!parent) return {0, measuredLength};
  // With 100 pixels of other content above the panel, an offset of 250 gives a start of 150, and
  // an offset of 40 gives -60: the view then begins above the first item.
  return {host->VerticalOffset() - top, host->ViewportHeight()};
}

void VirtualizingPanel::MeasureAgainIfViewMoved() {
  View now = CurrentView(measuredLength_);
  if (now.start != measured_.start || now.length != measured_.length) InvalidateMeasure();
}

void VirtualizingPanel::Span(double start, double end, double pitch, std::size_t count, std::size_t& first,
                             std::size_t& last) {
  first = last = 0;
  if (count == 0) return;
  // Items of no size would all fit: count them a pixel each so the number realised stays bounded.
  pitch = std::max(pitch, 1.0);
  const double limit = static_cast<double>(count);
  // Clamping before the casts matters, as converting a negative or infinite double to size_t is
  // undefined. An infinite end, from a measure without limit, selects everything up to count.
  double from = std::isfinite(start) ? std::clamp(std::floor(start / pitch), 0.0, limit) : (start < 0 ? 0.0 : limit);
  double to = std::isfinite(end) ? std::clamp(std::ceil(end / pitch), 0.0, limit) : (end < 0 ? 0.0 : limit);
  // The range is half open and holds at least one item. With pitch 100 and 20 items, 250 to 650
  // gives 2 to 7, and a view starting at 3000 gives 19 to 20.
  if (from >= limit) from = limit - 1;
  if (to <= from) to = from + 1;
  first = static_cast<std::size_t>(from);
  last = static_cast<std::size_t>(to);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::VirtualizingPanel) { type.Base<Platform::UI::Panel>(); }
