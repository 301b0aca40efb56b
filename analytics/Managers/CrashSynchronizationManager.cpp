/*
 * Works through the stored crash reports with one awaited request at a time, and deletes a row
 * only after its own request succeeded. TrySendAsync hands a failure back as a value, which lets
 * the loop choose between the next report and stopping. Exceptions from the log service end the
 * pass and are logged here.
 */
#include "analytics/Managers/CrashSynchronizationManager.h"

#include "analytics/Data/Crash.h"
#include "platform/runtime/Exceptions.h"
#include "shell/LogManager.h"

namespace LumivaPro::Analytics::Managers {

using Platform::Threading::Task;

namespace {

// True when the collector answered, however it answered.
bool IsRefusal(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Platform::Runtime::HttpRequestException& e) {
    return e.StatusCode() != 0;
  } catch (...) {
    // Any other exception type counts as no answer and so ends the pass.
    return false;
  }
}

}  // namespace

CrashSynchronizationManager::CrashSynchronizationManager(std::shared_ptr<Common::HttpSender> httpSender,
                                                         std::shared_ptr<Services::ILogService> logService)
    : SynchronizationManagerBase(std::move(httpSender), std::move(logService)) {}

Task<> CrashSynchronizationManager::Send() {
  try {
    auto crashes = co_await _logService->GetCrashesAsync();
    const std::string address = CollectorAddress();
    if (crashes.empty() || address.empty()) {
      Restart();
      co_return;
    }
    std::exception_ptr firstFailure;
    for (auto& crash : crashes) {
      auto failure = co_await _httpSender->TrySendAsync(crash->CrashJson().value_or("null"), address + "/crash");
      if (!failure) {
        co_await _logService->RemoveAsync(crash);
        continue;
      }
      // If the first and third of three reports are refused, the first failure is logged, the
      // second row is deleted, and the third row stays without a log entry.
      if (!firstFailure) {
        firstFailure = failure;
        LumivaPro::Managers::LogManager::LogError(failure);
      }
      // The next report would wait for the same unreachable collector.
      if (!IsRefusal(failure)) break;
    }
  } catch (...) {
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
}

}  // namespace LumivaPro::Analytics::Managers
