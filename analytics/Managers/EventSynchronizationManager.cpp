/*
 * Joins the fetched event rows into one JSON body, sends it, and removes the rows only when the
 * sender returns true. An exception at any step is logged here and not passed on, so the timer's
 * tick sees a normal end and schedules the next pass.
 */
#include "analytics/Managers/EventSynchronizationManager.h"

#include "analytics/Common/JsonCreator.h"
#include "analytics/Data/Event.h"
#include "shell/LogManager.h"

namespace LumivaPro::Analytics::Managers {

using Platform::Threading::Task;

EventSynchronizationManager::EventSynchronizationManager(std::shared_ptr<Common::HttpSender> httpSender,
                                                         std::shared_ptr<Services::ILogService> logService,
                                                         std::shared_ptr<const Common::IAnalyticsEnvironment> environment)
    : SynchronizationManagerBase(std::move(httpSender), std::move(logService)), environment_(std::move(environment)) {}

Task<> EventSynchronizationManager::Send() {
  try {
    auto events = co_await _logService->GetEventsAsync();
    const std::string address = CollectorAddress();
    // Without a collector the rows wait; there is nothing to report.
    if (events.empty() || address.empty()) {
      Restart();
      co_return;
    }
    std::vector<std::string> items;
    items.reserve(events.size());
    // A row without JSON becomes the literal null, so the list keeps one valid item per row.
    for (const auto& row : events) items.push_back(row->EventJson().value_or("null"));
    Common::JsonCreator creator(environment_);
    // The first row's session id stands for the whole batch, which holds because GetEventsAsync
    // returns the events of a single session.
    std::string body = creator.CreateAnalyticsJson(items, events.front()->SessionId().value_or(""));
    const bool sent = co_await _httpSender->SendAsync(std::move(body), address);
    if (sent) co_await _logService->RemoveAsync(std::move(events));
  } catch (...) {
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
}

}  // namespace LumivaPro::Analytics::Managers
