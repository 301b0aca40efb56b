#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "analytics/Common/IAnalyticsEnvironment.h"
#include "analytics/Common/JsonCreator.h"
#include "analytics/DataContext/LoggerDbContext.h"
#include "platform/runtime/Object.h"
#include "shell/services/ILogService.h"

namespace LumivaPro::Analytics::Services {

// The process's analytics store: every usage event and every logged exception becomes one row of
// the SQLite database "Database/logger.db" under the local folder, as JSON text, until the upload
// has delivered it. One connection serves every operation, one at a time, from the first to the
// service's end; an operation runs on the calling thread and finishes before its task is
// returned. Failures fault the task and are never logged here.
class LogService final : public Platform::Runtime::Object, public ILogService {
 public:
  // Event items that a crash report carries as its last events.
  static constexpr std::size_t RecentEventCount = 10;
  // Failed uploads are themselves stored as crash reports; while the collector cannot be reached
  // that would grow without end, so only the newest reports are kept.
  static constexpr std::size_t MaxCrashRows = 100;
  // Events returned by one GetEventsAsync: one upload batch.
  static constexpr std::size_t BatchSize = 100;

  // The shell's database and model. Fails with the shell's "Model not initialized" before the
  // model exists.
  LogService();
  LogService(std::string connectionString, std::shared_ptr<const Common::IAnalyticsEnvironment> environment);

  std::string SessionId() const override { return _sessionId; }
  // The events of the session of the newest row, newest first, at most BatchSize.
  Task<std::vector<std::shared_ptr<Event>>> GetEventsAsync() override;
  Task<std::vector<std::shared_ptr<Crash>>> GetCrashesAsync() override;
  Task<int> WriteAsync(std::exception_ptr ex) override;
  Task<int> WriteAsync(std::string eventName, std::optional<EventParameters> data) override;
  Task<int> RemoveAsync(std::shared_ptr<Event> item) override;
  Task<int> RemoveAsync(std::shared_ptr<Crash> item) override;
  Task<int> RemoveAsync(std::vector<std::shared_ptr<Event>> events) override;
  Task<int> RemoveAsync(std::vector<std::shared_ptr<Crash>> crashes) override;

  // The last event items written, oldest first.
  std::vector<std::string> RecentEvents() const;

 private:
  std::string GenerateSessionId() const;
  // Runs `work` on the store under its lock. The store follows the connection string's file,
  // which moves with the local folder.
  template <class F>
  auto WithStore(F work) -> decltype(work(std::declval<DataContext::LoggerDbContext&>()));

  std::string _connectionString;
  std::shared_ptr<const Common::IAnalyticsEnvironment> _environment;
  Common::JsonCreator _analyticsJsonCreator;
  mutable std::mutex _eventsMutex;
  std::vector<std::string> _eventsList;
  std::string _sessionId;
  // Recursive: replacing a damaged file logs the change, which writes through this service.
  std::recursive_mutex _storeMutex;
  std::unique_ptr<DataContext::LoggerDbContext> _store;
};

}  // namespace LumivaPro::Analytics::Services
