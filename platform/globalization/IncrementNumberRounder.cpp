/*
 * Rounds a value by dividing it by the increment, rounding that count of steps to a whole number
 * and multiplying back.
 */
#include "platform/globalization/IncrementNumberRounder.h"

#include <cfenv>
#include <cmath>

#include "platform/runtime/Exceptions.h"

namespace Platform::Globalization {

void IncrementNumberRounder::Increment(double value) {
  // Written as a negated comparison so that NaN, for which each comparison is false, is refused
  // too.
  if (!(value > 0) || !std::isfinite(value))
    throw Runtime::ArgumentException("A rounding increment must be a positive number");
  increment_ = value;
}

double IncrementNumberRounder::RoundDouble(double value) const {
  if (!std::isfinite(value) || algorithm_ == RoundingAlgorithm::None) return value;
  // Steps a little off a whole number are taken as it, so 0.3 / 0.1 is 3 and not 2.9999999.
  double steps = value / increment_;
  double nearest = std::round(steps);
  // The tolerance grows with the step count, as the error of the division does.
  if (std::abs(steps - nearest) < 1e-9 * std::max(1.0, std::abs(steps))) steps = nearest;
  double rounded = steps;
  switch (algorithm_) {
    case RoundingAlgorithm::RoundDown: rounded = std::floor(steps); break;
    case RoundingAlgorithm::RoundUp: rounded = std::ceil(steps); break;
    // Halves go towards plus infinity: 2.5 steps become 3, and -2.5 become -2.
    case RoundingAlgorithm::RoundHalfUp: rounded = std::floor(steps + 0.5); break;
    case RoundingAlgorithm::RoundHalfToEven: {
      double floor = std::floor(steps);
      double fraction = steps - floor;
      // An exact half moves up only from an odd floor: 2.5 stays at 2, 3.5 goes to 4.
      rounded = fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2) != 0) ? floor + 1 : floor;
      break;
    }
    default: break;
  }
  return rounded * increment_;
}

}  // namespace Platform::Globalization
