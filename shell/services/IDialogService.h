#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/runtime/Value.h"
#include "platform/threading/Task.h"

namespace Lumiva::Services {

// Lets a view model below the pages open a page-level dialog without knowing the page: it names
// the dialog's kind, and the page that registered that kind shows it.
class IDialogService {
 public:
  virtual ~IDialogService() = default;
  // Shows the dialog of `kind` with `parameter` and completes with its result once it has closed.
  // An unregistered kind fails with an invalid-operation error and shows nothing.
  virtual Platform::Threading::Task<Platform::Runtime::Value> ShowAsync(std::string kind,
                                                                       Platform::Runtime::Value parameter) = 0;
};

class DialogService final : public IDialogService {
 public:
  // Shows the dialog for `parameter` and completes with its result when it has closed.
  using Factory = std::function<Platform::Threading::Task<Platform::Runtime::Value>(const Platform::Runtime::Value&)>;

  // A later registration of the same kind replaces the earlier one.
  void Register(std::string kind, Factory factory);
  void Unregister(const std::string& kind);
  Platform::Threading::Task<Platform::Runtime::Value> ShowAsync(std::string kind,
                                                               Platform::Runtime::Value parameter) override;

 private:
  std::mutex mutex_;
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace Lumiva::Services
