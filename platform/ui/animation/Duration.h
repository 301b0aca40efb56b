#pragma once

#include <chrono>
#include <string_view>

namespace Platform::UI {

// How long one run of a timeline lasts: a time span, Automatic (a storyboard: as long as its
// children; an animation: 1 second) or Forever.
class Duration {
 public:
  enum class Kind { Automatic, TimeSpan, Forever };

  Duration() = default;
  explicit Duration(std::chrono::milliseconds span) : kind_(Kind::TimeSpan), span_(span) {}
  static Duration Automatic() { return {}; }
  static Duration Forever() {
    Duration duration;
    duration.kind_ = Kind::Forever;
    return duration;
  }
  // "0:0:0.2" (hours:minutes:seconds), "Automatic" or "Forever"; bad text fails with a format error.
  static Duration Parse(std::string_view text);

  Kind Type() const noexcept { return kind_; }
  bool HasTimeSpan() const noexcept { return kind_ == Kind::TimeSpan; }
  std::chrono::milliseconds TimeSpan() const noexcept { return span_; }

  friend bool operator==(const Duration&, const Duration&) = default;

 private:
  Kind kind_ = Kind::Automatic;
  std::chrono::milliseconds span_{0};
};

// How often a timeline runs: a count of runs (fractions allowed) or for ever.
class RepeatBehavior {
 public:
  RepeatBehavior() = default;
  explicit RepeatBehavior(double count);
  static RepeatBehavior Forever() {
    RepeatBehavior behavior;
    behavior.forever_ = true;
    return behavior;
  }
  // "3x", "0.5x" or "Forever"; bad text fails with a format error.
  static RepeatBehavior Parse(std::string_view text);

  bool IsForever() const noexcept { return forever_; }
  double Count() const noexcept { return count_; }

  friend bool operator==(const RepeatBehavior&, const RepeatBehavior&) = default;

 private:
  double count_ = 1;
  bool forever_ = false;
};

// "0:0:1.5" as milliseconds; bad text fails with a format error.
std::chrono::milliseconds ParseTimeSpan(std::string_view text);

}  // namespace Platform::UI
