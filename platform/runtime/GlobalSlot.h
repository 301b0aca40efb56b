#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform::Runtime {

// Every global slot of the process, so that a test can put them all back as they were.
class GlobalSlots {
 public:
  // Puts back the values the slots held when it was made.
  class Saved {
   public:
    void Restore() const;

   private:
    friend class GlobalSlots;
    std::vector<std::function<void()>> restorers_;
  };

  static Saved SaveAll();

  // For GlobalSlot: `save` returns what puts the slot's present value back.
  static void Register(std::function<std::function<void()>()> save);
};

// A process-wide value behind a lock: the registered service, the installed clock, the current
// state. Define one at namespace scope in a source file (or as a function's static); a slot is
// never destroyed before the values it hands out.
template <class T>
class GlobalSlot {
 public:
  GlobalSlot() { Register(); }
  explicit GlobalSlot(T initial) : value_(std::move(initial)) { Register(); }
  GlobalSlot(const GlobalSlot&) = delete;
  GlobalSlot& operator=(const GlobalSlot&) = delete;

  T Get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void Set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  T Exchange(T value) {
    std::lock_guard lock(mutex_);
    return std::exchange(value_, std::move(value));
  }
  // The value, made by `make` first while the slot is empty (holds a value-initialised T).
  template <class Make>
  T GetOrMake(Make&& make) {
    std::lock_guard lock(mutex_);
    if (!value_) value_ = std::forward<Make>(make)();
    return value_;
  }
  // Runs `action` on the value under the lock, for a check and a change that must be one step.
  template <class Action>
  decltype(auto) With(Action&& action) {
    std::lock_guard lock(mutex_);
    return std::forward<Action>(action)(value_);
  }

 private:
  void Register() {
    GlobalSlots::Register([this] { return std::function<void()>([this, saved = Get()] { Set(saved); }); });
  }

  mutable std::mutex mutex_;
  T value_{};
};

}  // namespace Platform::Runtime
