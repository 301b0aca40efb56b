#pragma once

#include <cmath>
#include <cstdint>

namespace Platform::Host {

// Turns the desktop's wheel reports into wheel deltas of 120 a notch, positive away from the user.
// Smooth reports (fractions of a notch, from touchpads and fine wheels) add up on the same scale:
// each report gives the whole units gathered so far and keeps the rest for the next.
class WheelAccumulator {
 public:
  static constexpr std::int32_t Notch = 120;

  // `up`: a notch away from the user.
  static std::int32_t Step(bool up) { return up ? Notch : -Notch; }

  // `notches`: the desktop's smooth delta, positive towards the user (down).
  std::int32_t AddSmooth(double notches) {
    pending_ -= notches * Notch;
    double whole = std::trunc(pending_);
    pending_ -= whole;
    return static_cast<std::int32_t>(whole);
  }

  void Reset() { pending_ = 0; }

 private:
  double pending_ = 0;
};

}  // namespace Platform::Host
