/*
 * Passes caught errors and named events to the log service resolved at the time of the call. The
 * void forms start the matching coroutine, mark its task observed and swallow whatever starting it
 * throws, so their callers neither wait nor see a failure. Errors first pass a filter that keeps
 * missing-configuration exceptions out of the store.
 */
#include "shell/LogManager.h"

#include <set>
#include <string>
#include <utility>

#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "shell/ServiceLocator.h"

namespace LumivaPro::Managers {

using Analytics::Services::ILogService;
using Platform::Threading::Task;

namespace {

void Forget(const Task<>& task) noexcept {
  if (task.IsValid()) task.State()->MarkObserved();
}

// What was noted, for the log service of this start: a test's new service starts afresh.
struct NotedUnconfigured {
  std::weak_ptr<ILogService> logger;
  std::set<std::string> messages;
};
Platform::Runtime::GlobalSlot<std::shared_ptr<NotedUnconfigured>> g_notedUnconfigured;

bool NoteIfUnconfigured(const std::exception_ptr& error, const std::shared_ptr<ILogService>& logger) {
  try {
    std::rethrow_exception(error);
  } catch (const Platform::Runtime::NotConfiguredException& missing) {
    bool first = g_notedUnconfigured.With([&](std::shared_ptr<NotedUnconfigured>& noted) {
      // A null logger equals an empty or expired weak pointer, so calls made without a service
      // share one set of messages.
      if (!noted || noted->logger.lock() != logger)
        noted = std::make_shared<NotedUnconfigured>(NotedUnconfigured{logger, {}});
      return noted->messages.insert(missing.Message()).second;
    });
    // The same message noted twice gives one trace line, yet both calls return true, so neither is
    // stored.
    if (first) Platform::Runtime::DiagnosticTrace::Write(std::string("service: ") + missing.Message());
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::shared_ptr<ILogService> LogManager::Logger() noexcept {
  try {
    return ServiceLocator::Current()->GetService<ILogService>(false);
  } catch (...) {
    return nullptr;
  }
}

void LogManager::LogError(std::exception_ptr error) noexcept {
  try {
    Forget(LogErrorAsync(std::move(error)));
  } catch (...) {
  }
}

Task<> LogManager::LogErrorAsync(std::exception_ptr error) {
  auto logger = Logger();
  // The null test comes first because rethrowing a null exception_ptr is undefined. Noting comes
  // before the logger test, so the trace line appears even without a service.
  if (!error || NoteIfUnconfigured(error, logger) || !logger) co_return;
  co_await logger->WriteAsync(std::move(error)).ConfigureAwait(false);
}

void LogManager::LogEvent(std::string eventName, std::optional<EventParameters> parameters) noexcept {
  try {
    Forget(LogEventAsync(std::move(eventName), std::move(parameters)));
  } catch (...) {
  }
}

Task<> LogManager::LogEventAsync(std::string eventName, std::optional<EventParameters> parameters) {
  auto logger = Logger();
  if (!logger) co_return;
  co_await logger->WriteAsync(std::move(eventName), std::move(parameters)).ConfigureAwait(false);
}

}  // namespace LumivaPro::Managers
