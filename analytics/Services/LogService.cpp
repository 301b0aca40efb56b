/*
 * Turns usage events and exceptions into JSON rows of a SQLite store, and hands those rows back
 * for upload and deletion. An event goes first into a short list in memory and then into the
 * store; an exception report embeds that list as it stands. The list and the store have a lock
 * each, and the list's lock is released before the store's is taken. Store work runs inside
 * Completed, which turns a thrown exception into a faulted task.
 */
#include "analytics/Services/LogService.h"

#include "analytics/Common/DateTimeUtils.h"
#include "analytics/Common/SecretScrubber.h"
#include "analytics/Common/ShellAnalyticsEnvironment.h"
#include "analytics/Data/Crash.h"
#include "analytics/Data/Event.h"
#include "analytics/DataContext/LoggerDbContext.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TextLimit.h"
#include "shell/AppSettings.h"
#include "shell/extensions/GenericExtension.h"

namespace LumivaPro::Analytics::Services {

using Common::AnalyticsData;
using Common::DateTimeUtils;
using Common::ExceptionData;
using Common::JsonCreator;
using Common::SecretScrubber;
using DataContext::LoggerDbContext;

namespace {

// A crash text is bounded before it is scrubbed and stored: one long reply quoted in an error must
// not make a report of megabytes.
std::string LoggedText(std::string_view text) {
  using Platform::Runtime::TextLimit;
  return SecretScrubber::Scrub(TextLimit::Prefix(text, TextLimit::LoggedBytes));
}

template <class Row>
std::vector<std::int32_t> IdsOf(const std::vector<std::shared_ptr<Row>>& rows) {
  std::vector<std::int32_t> ids;
  ids.reserve(rows.size());
  for (const auto& row : rows) {
    // The ids are collected in full before the store is touched, so one null item stops the
    // removal with no row deleted.
    if (!row) throw Platform::Runtime::ArgumentNullException("item");
    ids.push_back(row->Id());
  }
  return ids;
}

// The store does its work on the calling thread and hands back a finished task.
template <class F>
auto Completed(F work) -> Task<decltype(work())> {
  try {
    // The work ends before this function returns, so the callers' lambdas may capture their locals
    // by reference.
    return Task<>::FromResult(work());
  } catch (...) {
    return Task<>::FromException<decltype(work())>(std::current_exception());
  }
}

}  // namespace

LogService::LogService()
    : LogService(AppSettings::Current().SQLiteConnectionString(), Common::ShellAnalyticsEnvironment::Instance()) {}

// The writer keeps the time zone as it is: reading it may log a failure, and logging resolves this
// very service while it is being made. The store's texts never carry the zone.
LogService::LogService(std::string connectionString, std::shared_ptr<const Common::IAnalyticsEnvironment> environment)
    : _connectionString(std::move(connectionString)),
      _environment(std::move(environment)),
      _analyticsJsonCreator(_environment, JsonCreator::TimeZoneReading::Keep),
      _sessionId(GenerateSessionId()) {}

// Runs in the constructor's initialiser list, so it may use only members declared before
// _sessionId, such as _environment. The time 1700000000123 and the device id "WSX64" give
// "1700000000123_wsx64"; with a missing or empty device id the time stands alone.
std::string LogService::GenerateSessionId() const {
  std::string time = DateTimeUtils::GetTimestampMs();
  auto deviceId = _environment->DeviceId();
  if (!deviceId || deviceId->empty()) return time;
  std::string lower = *deviceId;
  // Only the ASCII letters change, whatever the locale.
  for (auto& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return time + "_" + lower;
}

template <class F>
auto LogService::WithStore(F work) -> decltype(work(std::declval<LoggerDbContext&>())) {
  std::lock_guard lock(_storeMutex);
  // The path is worked out on every call, because the same connection string can lead to another
  // file once the local folder has moved.
  auto file = LoggerDbContext::DataSourceOf(_connectionString);
  if (!_store || _store->File() != file) {
    // The old connection is closed before the new one opens. If opening throws, _store stays empty
    // and the next call tries again.
    _store.reset();
    _store = std::make_unique<LoggerDbContext>(_connectionString);
  }
  return work(*_store);
}

std::vector<std::string> LogService::RecentEvents() const {
  std::lock_guard lock(_eventsMutex);
  return _eventsList;
}

Task<int> LogService::WriteAsync(std::string eventName, std::optional<EventParameters> data) {
  AnalyticsData record{std::move(data), std::move(eventName), _sessionId, DateTimeUtils::GetTimestampMs()};
  std::string item = JsonCreator::ConvertEventToJson(record);
  {
    std::lock_guard lock(_eventsMutex);
    // The list takes a copy because the item itself is moved into the row below. It is added
    // before the store is tried, so a crash report can quote an event whose row could not be
    // written.
    _eventsList.push_back(item);
    // One item is added per call, so removing one is enough: the eleventh makes the size 11 and
    // the oldest goes, leaving 10.
    if (_eventsList.size() > RecentEventCount) _eventsList.erase(_eventsList.begin());
  }
  return Completed([&] {
    // The row reuses the record's timestamp instead of reading the clock again, so it matches the
    // record that the JSON was made from.
    Event row(std::move(item), _sessionId, record.Timestamp, false);
    WithStore([&](LoggerDbContext& store) { store.AddEvent(row); });
    return 1;
  });
}

Task<int> LogService::WriteAsync(std::exception_ptr ex) {
  // A null exception writes nothing and reports 0 rows.
  if (!ex) return Task<>::FromResult(0);
  return Completed([&] {
    ExceptionData exData;
    // C++ exceptions carry no stack trace.
    exData.stacktrace = std::string();
    exData.exception =
        LoggedText(Platform::Runtime::TypeNameOf(ex) + "  " + Lumiva::Extensions::GenericExtension::GetAllMessages(ex));
    exData.message = LoggedText(Platform::Runtime::MessageOf(ex));
    exData.is_handled = true;
    std::string report;
    {
      // The lock spans the whole call because the report is built from the list itself. It must
      // end before WithStore: store work can log through this service on the same thread, and this
      // mutex is not recursive.
      std::lock_guard lock(_eventsMutex);
      report = _analyticsJsonCreator.CreateCrashlyticsData(exData, _eventsList, "");
    }
    Crash row(std::move(report), _sessionId, DateTimeUtils::GetTimestampMs());
    WithStore([&](LoggerDbContext& store) { store.AddCrash(row, MaxCrashRows); });
    return 1;
  });
}

Task<std::vector<std::shared_ptr<Data::Event>>> LogService::GetEventsAsync() {
  return Completed([&] { return WithStore([](LoggerDbContext& store) { return store.NewestSessionEvents(BatchSize); }); });
}

Task<std::vector<std::shared_ptr<Data::Crash>>> LogService::GetCrashesAsync() {
  // No batch limit is passed here; the number of reports is bounded when they are written, through
  // MaxCrashRows.
  return Completed([&] { return WithStore([](LoggerDbContext& store) { return store.Crashes(); }); });
}

Task<int> LogService::RemoveAsync(std::shared_ptr<Event> item) {
  // A null item is not checked here; IdsOf rejects it and the returned task is faulted.
  return RemoveAsync(std::vector<std::shared_ptr<Event>>{std::move(item)});
}

Task<int> LogService::RemoveAsync(std::shared_ptr<Crash> item) {
  return RemoveAsync(std::vector<std::shared_ptr<Crash>>{std::move(item)});
}

Task<int> LogService::RemoveAsync(std::vector<std::shared_ptr<Event>> events) {
  return Completed([&] {
    auto ids = IdsOf(events);
    // An empty list gives 0 without locking or opening the store.
    return ids.empty() ? 0 : WithStore([&](LoggerDbContext& store) { return store.RemoveEvents(ids); });
  });
}

Task<int> LogService::RemoveAsync(std::vector<std::shared_ptr<Crash>> crashes) {
  return Completed([&] {
    auto ids = IdsOf(crashes);
    // As with events, an empty list never reaches the store.
    return ids.empty() ? 0 : WithStore([&](LoggerDbContext& store) { return store.RemoveCrashes(ids); });
  });
}

}  // namespace LumivaPro::Analytics::Services
