#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

namespace Lumiva::Extensions {

// A lazy sequence: first, next(first), next(next(first)), ... for as long as the condition holds
// for the item about to be produced.
template <class T>
class Hierarchy {
 public:
  Hierarchy(T first, std::function<T(const T&)> next, std::function<bool(const T&)> canContinue)
      : first_(std::move(first)), next_(std::move(next)), canContinue_(std::move(canContinue)) {}

  class Iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(const Hierarchy* owner, T current) : owner_(owner), current_(std::move(current)) {
      done_ = !owner_->canContinue_(current_);
    }
    const T& operator*() const { return current_; }
    Iterator& operator++() {
      current_ = owner_->next_(current_);
      done_ = !owner_->canContinue_(current_);
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.done_; }

   private:
    const Hierarchy* owner_ = nullptr;
    T current_{};
    bool done_ = true;
  };

  Iterator begin() const { return Iterator(this, first_); }
  std::default_sentinel_t end() const { return {}; }

 private:
  T first_;
  std::function<T(const T&)> next_;
  std::function<bool(const T&)> canContinue_;
};

// Sequence helpers.
class GenericExtension final {
 public:
  // Adds every item of `addColl` to `coll` in order (a list or an observable collection, of the
  // same items or of a base they convert to).
  template <class Collection, class Items>
  static void AddRange(Collection& coll, const Items& addColl) {
    for (const auto& item : addColl) {
      if constexpr (requires { coll.Add(item); })
        coll.Add(item);
      else
        coll.push_back(item);
    }
  }
  // A null `addColl` adds nothing.
  template <class Collection, class Items>
  static void AddRange(Collection& coll, const std::shared_ptr<Items>& addColl) {
    if (addColl) AddRange(coll, *addColl);
  }

  template <class Source, class Action>
  static void ForEach(const Source& source, Action action) {
    for (const auto& item : source) action(item);
  }

  template <class T>
  static Hierarchy<T> FromHierarchy(T source, std::function<T(const T&)> nextItem,
                                    std::function<bool(const T&)> canContinue) {
    return Hierarchy<T>(std::move(source), std::move(nextItem), std::move(canContinue));
  }
  // Until the item is null.
  template <class T>
  static Hierarchy<T> FromHierarchy(T source, std::function<T(const T&)> nextItem) {
    return FromHierarchy<T>(std::move(source), std::move(nextItem),
                            [](const T& item) { return item != nullptr; });
  }

  // The messages of the error and of each inner error in turn, outermost first, one per line
  // ("\r\n" between them).
  static std::string GetAllMessages(const std::exception_ptr& exception);
};

}  // namespace Lumiva::Extensions
