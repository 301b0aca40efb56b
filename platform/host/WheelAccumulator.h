#pragma once

#include <cmath>
#include <cstdint>

#include "platform/ui/core/Orientation.h"

namespace Platform::Host {

// Turns the desktop's reports for one wheel into wheel deltas of 120 a notch, in the element
// tree's sense: positive away from the user for the vertical wheel, to the right for the sideways
// one. Smooth reports (fractions of a notch, from touchpads and fine wheels) add up on the same
// scale: each report gives the whole units gathered so far and keeps the rest for the next.
class WheelAccumulator {
 public:
  static constexpr std::int32_t Notch = 120;

  explicit WheelAccumulator(UI::Orientation wheel = UI::Orientation::Vertical)
      : sign_(wheel == UI::Orientation::Vertical ? -1 : 1) {}

  // `notches`, here and below, is the desktop's count: positive down or to the right.
  std::int32_t Step(int notches) const { return sign_ * notches * Notch; }

  std::int32_t AddSmooth(double notches) {
    pending_ += sign_ * notches * Notch;
    double whole = std::trunc(pending_);
    pending_ -= whole;
    return static_cast<std::int32_t>(whole);
  }

  void Reset() { pending_ = 0; }

 private:
  int sign_;
  double pending_ = 0;
};

}  // namespace Platform::Host
