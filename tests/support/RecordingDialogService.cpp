/*
 * Records each dialog request and returns a task that stays pending until the test closes it.
 * Close completes them oldest first, so results pair with requests in the order they were made.
 * Both lists are guarded by mutex_; closing shortens only the open one.
 */
#include "tests/support/RecordingDialogService.h"

#include <optional>

namespace Lumiva::Testing {

using Platform::Runtime::Value;

void RecordingDialogService::AddTo(Platform::Runtime::ServiceCollection& services) {
  // Needs this object to be owned by a shared_ptr already.
  auto self = std::static_pointer_cast<RecordingDialogService>(shared_from_this());
  services.AddSingleton<Lumiva::Services::IDialogService>(std::static_pointer_cast<Lumiva::Services::IDialogService>(self));
}

Platform::Threading::Task<Value> RecordingDialogService::ShowAsync(std::string kind, Value parameter) {
  Platform::Threading::TaskCompletionSource<Value> closed;
  {
    std::lock_guard lock(mutex_);
    shown_.push_back({std::move(kind), std::move(parameter)});
    open_.push_back(closed);
  }
  return closed.GetTask();
}

std::vector<RecordingDialogService::Request> RecordingDialogService::Shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

std::size_t RecordingDialogService::OpenCount() const {
  std::lock_guard lock(mutex_);
  return open_.size();
}

bool RecordingDialogService::Close(Value result) {
  std::optional<Platform::Threading::TaskCompletionSource<Value>> oldest;
  {
    std::lock_guard lock(mutex_);
    if (open_.empty()) return false;
    oldest = open_.front();
    open_.pop_front();
  }
  // Done after the lock is released: if a continuation runs inside SetResult and asks for another
  // dialog, ShowAsync must be able to take mutex_.
  oldest->SetResult(std::move(result));
  return true;
}

}  // namespace Lumiva::Testing
