#pragma once

#include <algorithm>
#include <any>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/runtime/Object.h"

namespace Lumiva {

namespace detail {
std::int64_t NextWeakEventId() noexcept;
}

// An event handler with an identity, since std::function has none: handlers are equal when they
// are the same method bound to the same target, or copies of one handler made from a callable.
template <class T>
class EventHandler {
 public:
  using Sender = std::shared_ptr<Platform::Runtime::Object>;
  using Function = std::function<void(const Sender& sender, const T& args)>;

  EventHandler() = default;
  explicit EventHandler(Function function)
      : function_(std::move(function)), id_(detail::NextWeakEventId()) {}

  // Binds `method` to `target` without keeping the target alive: a listener's handlers usually
  // point back at the listener, and a strong reference would keep it for ever.
  template <class C>
  static EventHandler Bind(const std::shared_ptr<C>& target,
                           void (C::*method)(const Sender&, const T&)) {
    EventHandler handler;
    std::weak_ptr<C> weak = target;
    handler.function_ = [weak, method](const Sender& sender, const T& args) {
      if (auto self = weak.lock()) ((*self).*method)(sender, args);
    };
    handler.target_ = target.get();
    handler.method_.resize(sizeof(method));
    std::memcpy(handler.method_.data(), &method, sizeof(method));
    return handler;
  }

  void operator()(const Sender& sender, const T& args) const { function_(sender, args); }
  explicit operator bool() const { return static_cast<bool>(function_); }

  friend bool operator==(const EventHandler& a, const EventHandler& b) {
    return a.id_ == b.id_ && a.target_ == b.target_ && a.method_ == b.method_;
  }

 private:
  Function function_;
  std::int64_t id_ = 0;
  const void* target_ = nullptr;
  std::vector<unsigned char> method_;
};

// One subscription as the listener keeps it: the handler, and the identity of its event.
class SetObj {
 public:
  std::any del;
  std::int64_t hash = 0;
};

// A subscriber of weak events. The listener owns its handlers; the events only hold it weakly.
class IWeakEventListener {
 public:
  using Data = std::vector<std::shared_ptr<SetObj>>;

  virtual ~IWeakEventListener() = default;

  virtual std::shared_ptr<Data> WeakEventListenerData() const { return data_; }
  virtual void WeakEventListenerData(std::shared_ptr<Data> data) { data_ = std::move(data); }
  std::recursive_mutex& ListenerLock() const { return lock_; }

 private:
  std::shared_ptr<Data> data_;
  mutable std::recursive_mutex lock_;
};

// An event that does not keep its subscribers alive. Handlers run while the event's lock is held;
// the lock is re-entrant, so a handler may subscribe to the same event on the same thread. The
// first failing handler silently ends the invocation.
template <class T>
class WeakEvent {
 public:
  using Sender = typename EventHandler<T>::Sender;

  void Add(const std::shared_ptr<IWeakEventListener>& listener, EventHandler<T> del) {
    try {
      {
        std::lock_guard lock(listener->ListenerLock());
        if (!listener->WeakEventListenerData())
          listener->WeakEventListenerData(std::make_shared<IWeakEventListener::Data>());
        auto entry = std::make_shared<SetObj>();
        entry->del = std::move(del);
        entry->hash = hash_;
        listener->WeakEventListenerData()->push_back(std::move(entry));
      }
      std::lock_guard lock(mutex_);
      items_.push_back(listener);
    } catch (...) {
    }
  }

  // Takes the handler out and the listener out of this event altogether, also when it still holds
  // other handlers for it.
  void Remove(const std::shared_ptr<IWeakEventListener>& listener, const EventHandler<T>& del) {
    try {
      {
        std::lock_guard lock(listener->ListenerLock());
        if (auto data = listener->WeakEventListenerData()) {
          for (auto it = data->begin(); it != data->end(); ++it) {
            auto handler = std::any_cast<EventHandler<T>>(&(*it)->del);
            if ((*it)->hash == hash_ && handler && *handler == del) {
              data->erase(it);
              break;
            }
          }
        }
      }
      std::lock_guard lock(mutex_);
      std::erase_if(items_, [&](const std::weak_ptr<IWeakEventListener>& item) {
        auto target = item.lock();
        return !target || target == listener;
      });
    } catch (...) {
    }
  }

  void Invoke(const Sender& sender, const T& args) {
    std::lock_guard lock(mutex_);
    try {
      std::vector<std::shared_ptr<IWeakEventListener>> listeners;
      std::erase_if(items_, [&](const std::weak_ptr<IWeakEventListener>& item) {
        auto target = item.lock();
        if (!target) return true;
        if (std::find(listeners.begin(), listeners.end(), target) == listeners.end())
          listeners.push_back(std::move(target));
        return false;
      });
      for (const auto& listener : listeners) {
        std::vector<EventHandler<T>> handlers;
        {
          // A snapshot, so another thread subscribing meanwhile cannot disturb the walk.
          std::lock_guard listenerLock(listener->ListenerLock());
          auto data = listener->WeakEventListenerData();
          if (!data) return;
          for (const auto& entry : *data) {
            if (entry->hash != hash_) continue;
            if (auto handler = std::any_cast<EventHandler<T>>(&entry->del)) handlers.push_back(*handler);
          }
        }
        for (const auto& handler : handlers) handler(sender, args);
      }
    } catch (...) {
    }
  }

  std::size_t ItemCount() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }

 private:
  mutable std::recursive_mutex mutex_;
  std::vector<std::weak_ptr<IWeakEventListener>> items_;
  const std::int64_t hash_ = detail::NextWeakEventId();
};

}  // namespace Lumiva
