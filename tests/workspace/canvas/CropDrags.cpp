/*
 * Builds mouse input for canvas tests: one function feeds a whole drag to the current window, and
 * the other turns a step from a sprite's axes to the screen's.
 */
#include "CropDrags.h"

#include <cmath>

#include "platform/threading/Dispatcher.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/window/Window.h"

namespace LumivaPro::Editor::Workspace::Testing {

void DragThroughInput(const Platform::UI::UIElement& element, Platform::UI::Point local,
                      const std::vector<Platform::UI::Point>& steps) {
  using namespace Platform::UI;
  auto dispatcher = Platform::Threading::Dispatcher::ForCurrentThread();
  dispatcher->RunUntilIdle();
  auto& input = Window::Current()->Input();
  Point at = element.TransformToVisual(nullptr)->TransformPoint(local);
  input.PointerPressed({1, PointerDeviceType::Mouse, at, PointerButton::Left});
  for (const Point step : steps) {
    // Steps accumulate in window units: after {3, 0} and {10, 5} the pointer is 13 right of and 5
    // below the press.
    at = {at.X + step.X, at.Y + step.Y};
    input.PointerMoved({1, PointerDeviceType::Mouse, at, PointerButton::None});
  }
  input.PointerReleased({1, PointerDeviceType::Mouse, at, PointerButton::Left});
  dispatcher->RunUntilIdle();
}

Platform::UI::Point TurnedBy(Platform::UI::Point step, double degrees) {
  // The factor is pi / 180. With y pointing down, positive degrees turn clockwise: {10, 0} at 90
  // becomes {0, 10}.
  const double radians = degrees * 0.017453292519943295;
  const double c = std::cos(radians), s = std::sin(radians);
  return {step.X * c - step.Y * s, step.X * s + step.Y * c};
}

}  // namespace LumivaPro::Editor::Workspace::Testing
