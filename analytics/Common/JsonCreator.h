#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analytics/Common/AnalyticsData.h"
#include "analytics/Common/ExceptionData.h"
#include "analytics/Common/IAnalyticsEnvironment.h"

namespace LumivaPro::Analytics::Common {

// Writes the analytics texts: the event item, the batch body and the crash report. They are
// joined from fixed pieces in a fixed order, since the collector reads them by position as much
// as by key. Stored items are spliced in as they are, never parsed again.
class JsonCreator {
 public:
  enum class TimeZoneReading { Read, Keep };

  // Reads the system time zone again for every writer's headers unless told to keep it. The
  // environment is the shell model's unless given.
  explicit JsonCreator(std::shared_ptr<const IAnalyticsEnvironment> environment = nullptr,
                       TimeZoneReading timeZone = TimeZoneReading::Read);

  // The body of one upload: "[{" attributes "," events "," header "}]".
  std::string CreateAnalyticsJson(const std::vector<std::string>& data, const std::string& sid) const;
  // "events":[item,item]; the empty text for no items.
  static std::string CreateAnalyticsEventsJson(const std::vector<std::string>& eventsList);
  // "header":{...}. Fails when the shell model is missing; a device id, region or language that
  // cannot be read is logged as a crash report and left out.
  std::string CreateAnalyticsHeaderJson(const std::string& sessionId) const;
  // {"event_type":…,"timestamp":…,"data":{…}}
  static std::string ConvertEventToJson(const AnalyticsData& data);
  // The nested parameter object: keys and texts in lower case, ": " after each key.
  static std::string ConvertDictionaryToStringJson(const Services::EventParameters& info);
  // One crash report; nothing in it is guarded, so a failure is the caller's.
  std::string CreateCrashlyticsData(const ExceptionData& exData, const std::vector<std::string>& eventsList,
                                    const std::string& sessionId) const;

  // The time-zone database id of the system's zone as last read; empty when reading failed.
  static std::string TimeZone();

 private:
  static void InitTimeZone();

  std::shared_ptr<const IAnalyticsEnvironment> environment_;
};

}  // namespace LumivaPro::Analytics::Common
