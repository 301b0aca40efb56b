#pragma once

#include <optional>
#include <string>

#include "shell/services/ILogService.h"

namespace LumivaPro::Analytics::Common {

// One usage event on its way to the store.
struct AnalyticsData {
  std::optional<Services::EventParameters> Data;
  std::string EventName;
  // Travels with the event but is not written into its item.
  std::string SessionId;
  // Unix milliseconds, decimal digits.
  std::string Timestamp;
};

}  // namespace LumivaPro::Analytics::Common
