#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Value.h"
#include "platform/threading/Task.h"

// The rows of the analytics store; the analytics subsystem defines them.
namespace LumivaPro::Analytics::Data {
class Event;
class Crash;
}  // namespace LumivaPro::Analytics::Data

namespace LumivaPro::Analytics::Services {

using Platform::Threading::Task;

// An event's parameters in the order they were added. A value is null, a text, a boolean, a
// nested EventParameters, or any other boxed value.
using EventParameters = std::vector<std::pair<std::string, Platform::Runtime::Value>>;

// The analytics log service: the store of usage events and crash reports. It lives in the shell
// so that everything can log from the start; the analytics subsystem registers the
// implementation with the service locator.
class ILogService {
 public:
  using Event = Data::Event;
  using Crash = Data::Crash;

  virtual ~ILogService() = default;

  virtual std::string SessionId() const = 0;
  virtual Task<std::vector<std::shared_ptr<Event>>> GetEventsAsync() = 0;
  virtual Task<std::vector<std::shared_ptr<Crash>>> GetCrashesAsync() = 0;
  // Stores a crash report; the number of rows written.
  virtual Task<int> WriteAsync(std::exception_ptr ex) = 0;
  // Stores an event; the number of rows written.
  virtual Task<int> WriteAsync(std::string eventName, std::optional<EventParameters> data) = 0;
  // Each RemoveAsync gives the number of rows deleted.
  virtual Task<int> RemoveAsync(std::shared_ptr<Event> item) = 0;
  virtual Task<int> RemoveAsync(std::shared_ptr<Crash> item) = 0;
  virtual Task<int> RemoveAsync(std::vector<std::shared_ptr<Event>> events) = 0;
  virtual Task<int> RemoveAsync(std::vector<std::shared_ptr<Crash>> crashes) = 0;
};

}  // namespace LumivaPro::Analytics::Services
