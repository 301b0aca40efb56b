#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace LumivaPro::Views {

// The event handlers a view attaches when it is loaded, detached together when it is unloaded,
// so a view loaded again answers each event once.
class ViewHooks {
 public:
  ViewHooks() = default;
  ViewHooks(const ViewHooks&) = delete;
  ViewHooks& operator=(const ViewHooks&) = delete;
  ~ViewHooks() { UnhookAll(); }

  // `event` must outlive this object or its next UnhookAll.
  template <class Event, class Handler>
  void Hook(Event& event, Handler handler) {
    auto token = event.add(std::move(handler));
    unhooks_.push_back([&event, token] { event.remove(token); });
  }

  void UnhookAll() {
    auto unhooks = std::exchange(unhooks_, {});
    for (auto& unhook : unhooks) unhook();
  }

  bool Empty() const noexcept { return unhooks_.empty(); }

 private:
  std::vector<std::function<void()>> unhooks_;
};

}  // namespace LumivaPro::Views
