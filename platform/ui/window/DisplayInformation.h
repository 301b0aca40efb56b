#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"

namespace Platform::UI {

// The scale of the display a window is shown on: 96 DPI and one physical pixel a view pixel until
// the desktop host reports otherwise.
class DisplayInformation : public Runtime::Object {
 public:
  static constexpr double DefaultDpi = 96.0;

  // The calling thread's current window's; where no window exists, one at the defaults that
  // nothing updates.
  static std::shared_ptr<DisplayInformation> GetForCurrentView();

  double LogicalDpi() const noexcept { return logicalDpi_; }
  double RawPixelsPerViewPixel() const noexcept { return rawPixelsPerViewPixel_; }

  // The host's report; DpiChanged follows when either value changed. Fails with an argument
  // error, changing nothing, for a value that is not positive and finite.
  void Update(double logicalDpi, double rawPixelsPerViewPixel);

  Runtime::Event<const std::shared_ptr<DisplayInformation>&, const std::shared_ptr<Runtime::Object>&> DpiChanged;

 private:
  double logicalDpi_ = DefaultDpi;
  double rawPixelsPerViewPixel_ = 1.0;
};

}  // namespace Platform::UI
