/*
 * Maps the small records of the server settings to JSON. They are independent of each other, and
 * each has its own table built at its first use. Fields that a table does not mention, such as
 * computed values, take no part in the mapping.
 */
#include "network/records/SettingsRecords.h"

namespace LumivaPro::Network {

using Platform::Json::Members;
using Platform::Json::Policy;

const Members<AdsConfig>& AdsConfig::JsonMembers() {
  // An AdsConfig that nothing has filled is disabled and has interval 0.
  static const auto members = Members<AdsConfig>(Policy::MemberName)
                                  .Field("interval", &AdsConfig::interval)
                                  .Field("type", &AdsConfig::type)
                                  .Field("name", &AdsConfig::name)
                                  .Field("enabled", &AdsConfig::enabled);
  return members;
}

const Members<RateUsProps>& RateUsProps::JsonMembers() {
  static const auto members = Members<RateUsProps>(Policy::MemberName)
                                  .Field("rate_us_show_on_update", &RateUsProps::rate_us_show_on_update)
                                  .Field("rate_us_show_index", &RateUsProps::rate_us_show_index)
                                  .Field("rate_us_position", &RateUsProps::rate_us_position);
  return members;
}

const Members<PrioritizedPackages>& PrioritizedPackages::JsonMembers() {
  // Both lists are plain vectors, so without entries they are empty and never null.
  static const auto members = Members<PrioritizedPackages>(Policy::MemberName)
                                  .Field("stickers", &PrioritizedPackages::stickers)
                                  .Field("frames", &PrioritizedPackages::frames);
  return members;
}

const Members<EditorQuickBrushesStamps>& EditorQuickBrushesStamps::JsonMembers() {
  // "Version" is capitalised here, unlike "stamps" and the "version" key of the effect catalogue.
  static const auto members = Members<EditorQuickBrushesStamps>(Policy::MemberName)
                                  .Field("stamps", &EditorQuickBrushesStamps::stamps)
                                  .Field("Version", &EditorQuickBrushesStamps::Version);
  return members;
}

const Members<AnalyticsLog>& AnalyticsLog::JsonMembers() {
  // The optional timeout is mapped, not SessionTimeout(). A stored 0 therefore stays 0, and only
  // an absent value turns into 10000.
  static const auto members = Members<AnalyticsLog>(Policy::MemberName)
                                  .Field("log_info", &AnalyticsLog::log_info)
                                  .Field("session_timeout", &AnalyticsLog::session_timeout);
  return members;
}

}  // namespace LumivaPro::Network
