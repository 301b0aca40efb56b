/*
 * Clicks a UI element by working out where it lies in the current window and feeding that window's
 * input a mouse press and release at one point, then letting the queued work run.
 */
#include "tests/support/Taps.h"

#include "platform/threading/Dispatcher.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/window/Window.h"

namespace Lumiva::Testing {

bool TapCentre(const Platform::UI::UIElement& element) {
  auto window = Platform::UI::Window::Current();
  if (!window) return false;
  const auto size = element.RenderSize();
  // The rectangle starts at 0, 0 because it is in the element's own coordinates. Bounds at 100, 50
  // sized 40 by 20 give a centre of 120, 60.
  const auto bounds = element.TransformToVisual(nullptr)->TransformBounds(Platform::UI::Rect(0, 0, size.Width, size.Height));
  if (bounds.Width <= 0 || bounds.Height <= 0) return false;
  const Platform::UI::Point centre{bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2};
  auto& input = window->Input();
  input.PointerPressed({1, Platform::UI::PointerDeviceType::Mouse, centre, Platform::UI::PointerButton::Left});
  input.PointerReleased({1, Platform::UI::PointerDeviceType::Mouse, centre, Platform::UI::PointerButton::Left});
  if (auto dispatcher = Platform::Threading::Dispatcher::ForCurrentThread()) dispatcher->RunUntilIdle();
  return true;
}

}  // namespace Lumiva::Testing
