#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/ServiceCollection.h"
#include "platform/runtime/Value.h"
#include "platform/threading/Task.h"
#include "shell/services/IDialogService.h"

namespace Lumiva::Testing {

// Stands in for the pages' dialogs: records every dialog asked for, of any kind, and keeps it
// "open" until the test closes it with a result, as the person at the dialog would.
class RecordingDialogService : public Platform::Runtime::Object, public Lumiva::Services::IDialogService {
 public:
  struct Request {
    std::string Kind;
    Platform::Runtime::Value Parameter;
  };

  // Registers this fake as the dialog service of `services`, in place of the shell's own.
  void AddTo(Platform::Runtime::ServiceCollection& services);

  Platform::Threading::Task<Platform::Runtime::Value> ShowAsync(std::string kind,
                                                               Platform::Runtime::Value parameter) override;

  // Every dialog asked for, in order.
  std::vector<Request> Shown() const;
  // Dialogs asked for and not yet closed.
  std::size_t OpenCount() const;
  // Closes the oldest open dialog with `result`; false when none is open.
  bool Close(Platform::Runtime::Value result = {});

 private:
  mutable std::mutex mutex_;
  std::vector<Request> shown_;
  std::deque<Platform::Threading::TaskCompletionSource<Platform::Runtime::Value>> open_;
};

}  // namespace Lumiva::Testing
