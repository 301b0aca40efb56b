#pragma once

namespace Platform::Globalization {

enum class RoundingAlgorithm { None = 0, RoundDown = 1, RoundUp = 2, RoundHalfUp = 6, RoundHalfToEven = 9 };

// Rounds to a multiple of Increment (1 unless set): down and up towards minus and plus infinity,
// halves up, or halves to the even multiple.
class IncrementNumberRounder {
 public:
  double Increment() const noexcept { return increment_; }
  // Refuses an increment that is not a positive finite number (argument error).
  void Increment(double value);
  RoundingAlgorithm Algorithm() const noexcept { return algorithm_; }
  void Algorithm(RoundingAlgorithm value) noexcept { algorithm_ = value; }

  double RoundDouble(double value) const;

 private:
  double increment_ = 1;
  RoundingAlgorithm algorithm_ = RoundingAlgorithm::RoundHalfUp;
};

}  // namespace Platform::Globalization
