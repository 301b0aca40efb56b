#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/records/Stamp.h"
#include "platform/json/Json.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/ObservableCollection.h"

// The small records nested in the server settings.
namespace LumivaPro::Network {

// An advertising placement.
class AdsConfig : public Platform::Runtime::Object {
 public:
  std::int32_t interval = 0;
  std::optional<std::string> type;
  std::optional<std::string> name;
  bool enabled = false;

  static const Platform::Json::Members<AdsConfig>& JsonMembers();
};

// When to ask for a rating.
class RateUsProps : public Platform::Runtime::Object {
 public:
  bool rate_us_show_on_update = false;
  std::int32_t rate_us_show_index = 0;
  std::int32_t rate_us_position = 0;

  static const Platform::Json::Members<RateUsProps>& JsonMembers();
};

// Shop packages listed first.
class PrioritizedPackages : public Platform::Runtime::Object {
 public:
  std::vector<std::string> stickers;
  std::vector<std::string> frames;

  static const Platform::Json::Members<PrioritizedPackages>& JsonMembers();
};

// The stamps of the editor's quick brushes.
class EditorQuickBrushesStamps : public Platform::Runtime::Object {
 public:
  std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<Stamp>>> stamps;
  std::int32_t Version = 0;

  static const Platform::Json::Members<EditorQuickBrushesStamps>& JsonMembers();
};

// Analytics switches.
class AnalyticsLog : public Platform::Runtime::Object {
 public:
  static constexpr std::int32_t DefaultSessionTimeout = 10000;

  bool log_info = false;
  std::optional<std::int32_t> session_timeout;

  // session_timeout, or 10000 when the settings had none.
  std::int32_t SessionTimeout() const { return session_timeout.value_or(DefaultSessionTimeout); }

  static const Platform::Json::Members<AnalyticsLog>& JsonMembers();
};

}  // namespace LumivaPro::Network
