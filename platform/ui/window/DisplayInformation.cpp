/*
 * Hands out the current window's display scale and lets a host change it, raising an event when a
 * value really differs.
 */
#include "platform/ui/window/DisplayInformation.h"

#include <cmath>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

std::shared_ptr<DisplayInformation> DisplayInformation::GetForCurrentView() {
  if (auto window = Window::Current()) return window->Display();
  return std::make_shared<DisplayInformation>();
}

void DisplayInformation::Update(double logicalDpi, double rawPixelsPerViewPixel) {
  // Both arguments are checked before either field is written, so a bad second value leaves the
  // first unchanged too.
  if (!std::isfinite(logicalDpi) || logicalDpi <= 0)
    throw Runtime::ArgumentOutOfRangeException("logicalDpi", "The logical DPI must be positive and finite.");
  if (!std::isfinite(rawPixelsPerViewPixel) || rawPixelsPerViewPixel <= 0)
    throw Runtime::ArgumentOutOfRangeException("rawPixelsPerViewPixel", "The scale must be positive and finite.");
  if (logicalDpi == logicalDpi_ && rawPixelsPerViewPixel == rawPixelsPerViewPixel_) return;
  logicalDpi_ = logicalDpi;
  rawPixelsPerViewPixel_ = rawPixelsPerViewPixel;
  // Both fields are stored by now, so a handler reads the new pair, not a mix.
  auto self = std::static_pointer_cast<DisplayInformation>(shared_from_this());
  DpiChanged(self, nullptr);
}

}  // namespace Platform::UI
