/*
 * Decides which element a press or key reaches when popups lie over the window's content. The
 * layers are read afresh from the window and walked from the front entry, the topmost, downwards.
 * LightDismiss uses the same hit search as HitTarget to learn whether a press may pass through the
 * layer it is about to close.
 */
#include "platform/ui/input/PopupLayerInput.h"

#include "platform/ui/core/UIElement.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/input/InputRoute.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

namespace {

// An element counts as within itself; a null on either side gives false.
bool IsWithin(const std::shared_ptr<UIElement>& element, const std::shared_ptr<UIElement>& ancestor) {
  if (!ancestor) return false;
  for (auto at = element; at; at = at->VisualParent())
    if (at == ancestor) return true;
  return false;
}

}  // namespace

std::shared_ptr<UIElement> PopupLayerInput::HitFrom(std::size_t index, Point position) const {
  auto layers = window_.Popups().Layers();
  for (std::size_t i = index; i < layers.size(); ++i) {
    const auto& layer = layers[i];
    if (auto hit = VisualTreeHelper::HitTest(position, layer.element)) return hit;
    if (layer.kind == PopupLayerKind::Modal) return nullptr;
    // A press outside this layer may only reach the element it names. The search below still obeys
    // the lower layers, and a hit outside that element counts as none.
    if (layer.kind == PopupLayerKind::LightDismiss) {
      auto through = layer.passThrough.lock();
      if (!InputRoute::IsShown(through, window_)) return nullptr;
      auto below = HitFrom(i + 1, position);
      return IsWithin(below, through) ? below : nullptr;
    }
  }
  auto content = window_.Content();
  return content ? VisualTreeHelper::HitTest(position, content) : nullptr;
}

bool PopupLayerInput::LightDismiss(Point position) {
  bool dismissed = false;
  for (;;) {
    // Read again on each pass, because a dismissal changes which layer is in front.
    auto layers = window_.Popups().Layers();
    if (layers.empty() || layers.front().kind != PopupLayerKind::LightDismiss) return dismissed;
    const auto& top = layers.front();
    if (VisualTreeHelper::HitTest(position, top.element)) return false;
    auto through = top.passThrough.lock();
    // Worked out before the dismissal, while this layer is still at index 0 and index 1 is the one
    // beneath it.
    bool passes = InputRoute::IsShown(through, window_) && IsWithin(HitFrom(1, position), through);
    if (top.dismiss) top.dismiss();
    // A layer that stays open takes the press, which also keeps the loop from meeting it again and
    // again.
    if (window_.Popups().IsOpen(*top.element)) return true;
    if (passes) return false;
    dismissed = true;
  }
}

bool PopupLayerInput::DismissTopLayer() {
  for (const auto& layer : window_.Popups().Layers()) {
    // Plain layers are passed over. The first other layer takes the key even when it has no
    // dismiss callback.
    if (layer.kind == PopupLayerKind::Plain) continue;
    if (layer.dismiss) layer.dismiss();
    return true;
  }
  return false;
}

std::shared_ptr<UIElement> PopupLayerInput::KeyTarget(const std::shared_ptr<UIElement>& focused) const {
  for (const auto& layer : window_.Popups().Layers()) {
    // Checked before the modal test, so focus inside a layer above a dialog, or in the dialog
    // itself, is kept.
    if (IsWithin(focused, layer.element)) return focused;
    if (layer.kind == PopupLayerKind::Modal) return layer.element;
  }
  if (focused) return focused;
  return window_.Content();
}

}  // namespace Platform::UI
