#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/threading/Task.h"
#include "shell/services/ILogService.h"

namespace LumivaPro::Managers {

// The facade through which everything records caught errors and usage events. It hands them to
// the log service of the service locator; while none is registered (or the locator is not
// configured yet) entries are dropped quietly. It never raises to its caller: a failing store
// fails only the task of the asynchronous forms, and the tasks the facade drops itself are
// marked observed, so a failing store can never come back through the unobserved-failure
// handler (which logs with this facade).
class LogManager final {
 public:
  using EventParameters = Analytics::Services::EventParameters;

  // Starts LogErrorAsync and returns at once.
  static void LogError(std::exception_ptr error) noexcept;
  // Completes when the log service has stored the crash report. A missing optional service
  // (NotConfiguredException) is no crash: it is one line of the diagnostic trace per message and
  // start, and nothing is stored.
  static Platform::Threading::Task<> LogErrorAsync(std::exception_ptr error);

  // Starts LogEventAsync and returns at once.
  static void LogEvent(std::string eventName, std::optional<EventParameters> parameters) noexcept;
  // Completes when the log service has stored the event.
  static Platform::Threading::Task<> LogEventAsync(std::string eventName,
                                                   std::optional<EventParameters> parameters);

 private:
  // Resolved at each call: the log service is a singleton, so this is the same object once it is
  // registered, and a call made before that simply finds none.
  static std::shared_ptr<Analytics::Services::ILogService> Logger() noexcept;
};

}  // namespace LumivaPro::Managers
