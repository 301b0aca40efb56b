#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform::Runtime {

struct EventToken {
  std::int64_t Value = 0;
  explicit operator bool() const noexcept { return Value != 0; }
  friend bool operator==(EventToken, EventToken) = default;
};

namespace detail {
std::int64_t NextEventToken() noexcept;
}

// The arguments of an event that carries nothing but its sender.
struct EventArgs {};

// A multicast event. Handlers are called in the order they were added, over a snapshot taken when
// the invocation starts, so a handler may add or remove handlers (itself included) while it runs.
// A handler's failure propagates to the caller and the remaining handlers are not called.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventToken add(Handler handler) {
    EventToken token{detail::NextEventToken()};
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(handlers_ ? *handlers_ : List{});
    next->emplace_back(token, std::move(handler));
    handlers_ = std::move(next);
    return token;
  }

  void remove(EventToken token) {
    std::lock_guard lock(mutex_);
    if (!handlers_) return;
    auto next = std::make_shared<List>(*handlers_);
    std::erase_if(*next, [&](const auto& entry) { return entry.first == token; });
    handlers_ = std::move(next);
  }

  void operator()(Args... args) const {
    std::shared_ptr<const List> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    if (!snapshot) return;
    for (const auto& entry : *snapshot) entry.second(args...);
  }

  bool HasHandlers() const { return HandlerCount() > 0; }

  std::size_t HandlerCount() const {
    std::lock_guard lock(mutex_);
    return handlers_ ? handlers_->size() : 0;
  }

 private:
  using List = std::vector<std::pair<EventToken, Handler>>;
  mutable std::mutex mutex_;
  std::shared_ptr<const List> handlers_;
};

}  // namespace Platform::Runtime
