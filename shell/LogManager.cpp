#include "shell/LogManager.h"

#include <utility>

#include "shell/ServiceLocator.h"

namespace LumivaPro::Managers {

using Analytics::Services::ILogService;
using Platform::Threading::Task;

namespace {

void Forget(const Task<>& task) noexcept {
  if (task.IsValid()) task.State()->MarkObserved();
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
  if (!logger) co_return;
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
