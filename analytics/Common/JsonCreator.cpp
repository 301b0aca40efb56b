/*
 * Writes the analytics JSON by joining text pieces instead of building a document tree. An event
 * becomes an item in ConvertEventToJson; finished items come back later as strings and are placed,
 * without parsing, into an upload body or into the last events of a crash report. Header and crash
 * report ask the environment for their values while they are being written. Because nothing checks
 * the joined result, each helper has to hand on a complete piece of JSON.
 */
#include "analytics/Common/JsonCreator.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "analytics/Common/DateTimeUtils.h"
#include "analytics/Common/JsonText.h"
#include "analytics/Common/ShellAnalyticsEnvironment.h"
#include "platform/globalization/CultureInfo.h"
#include "platform/globalization/TimeZoneInfo.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "shell/LogManager.h"

namespace LumivaPro::Analytics::Common {

using LumivaPro::Managers::LogManager;
using Platform::Runtime::PlatformKind;
using Platform::Runtime::Value;
using Services::EventParameters;

namespace {

constexpr std::string_view kApp = "com.lumiva.winpro";

// One slot for the whole process: a zone read by one writer's constructor also shows in the
// headers of writers built with Keep.
Platform::Runtime::GlobalSlot<std::string> g_timeZone;

// Only the key is quoted here. The value is copied as it stands and must already be valid JSON;
// plain text goes through TextMember.
std::string Member(std::string_view key, std::string_view json) {
  return JsonText::Quote(key) + ":" + std::string(json);
}

std::string TextMember(std::string_view key, std::string_view text) {
  return Member(key, JsonText::Quote(text));
}

// Leaves the output untouched when it returns false, which is what lets AppendNumber try one type
// after another on the same string.
template <class T>
bool AppendInteger(const Value& value, std::string& out) {
  if (auto number = value.TryGet<T>()) {
    out += std::to_string(*number);
    return true;
  }
  return false;
}

template <class T>
bool AppendFloating(const Value& value, std::string& out) {
  auto number = value.TryGet<T>();
  if (!number) return false;
  // Not-a-number and the infinities have no JSON form; null keeps the body readable.
  if (!std::isfinite(*number)) {
    out += "null";
    return true;
  }
  char buffer[64];
  // Writes the shortest digits that read back as the same number and ignores the locale, so a half
  // is 0.5 and not 0,5. 64 bytes are ample for a double.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, *number).ptr;
  out.append(buffer, end);
  return true;
}

// The plain text form of a number, written unquoted; false for a value of any other kind.
bool AppendNumber(const Value& value, std::string& out) {
  // The chain stops at the first type that fits, so a number is written once.
  return AppendInteger<int>(value, out) || AppendInteger<std::int64_t>(value, out) ||
         AppendInteger<unsigned>(value, out) || AppendInteger<std::uint64_t>(value, out) ||
         AppendInteger<long long>(value, out) || AppendInteger<short>(value, out) ||
         AppendFloating<double>(value, out) || AppendFloating<float>(value, out);
}

// The text form of a nested value: null as the empty text, numbers as their digits, a further
// dictionary as its own nested text.
std::string TextForm(const Value& value) {
  if (value.IsEmpty()) return {};
  if (auto text = value.TryGet<std::string>()) return *text;
  // The result is text that the caller quotes again, so {"outer": {"inner": 1}} is written as
  // {"outer": "{\"inner\": \"1\"}"}.
  if (auto nested = value.TryGet<EventParameters>()) return JsonCreator::ConvertDictionaryToStringJson(*nested);
  std::string number;
  if (AppendNumber(value, number)) return number;
  // A kind without a text form shows as its type name, so its key still has a value.
  return value.TypeName();
}

}  // namespace

JsonCreator::JsonCreator(std::shared_ptr<const IAnalyticsEnvironment> environment, TimeZoneReading timeZone)
    : environment_(environment ? std::move(environment) : ShellAnalyticsEnvironment::Instance()) {
  if (timeZone == TimeZoneReading::Read) InitTimeZone();
}

void JsonCreator::InitTimeZone() {
  std::string zone;
  try {
    zone = Platform::Globalization::TimeZoneInfo::SystemTimeZoneId();
  } catch (...) {
    LogManager::LogError(std::current_exception());
  }
  // Runs after a failed reading too: the empty text then replaces whatever zone was stored before.
  g_timeZone.Set(std::move(zone));
}

std::string JsonCreator::TimeZone() {
  return g_timeZone.Get();
}

// Expects at least one item, because the comma between events and header is written regardless.
std::string JsonCreator::CreateAnalyticsJson(const std::vector<std::string>& data, const std::string& sid) const {
  const std::string events = CreateAnalyticsEventsJson(data);
  const std::string header = CreateAnalyticsHeaderJson(sid);
  return R"([{"attributes":[{"name":"platform","type":"$overwrite","value":"windows"}],)" + events + "," +
         header + "}]";
}

std::string JsonCreator::CreateAnalyticsEventsJson(const std::vector<std::string>& eventsList) {
  if (eventsList.empty()) return {};
  std::string text = R"("events":[)";
  for (std::size_t i = 0; i < eventsList.size(); ++i) {
    if (i > 0) text += ",";
    text += eventsList[i];
  }
  return text + "]";
}

std::string JsonCreator::CreateAnalyticsHeaderJson(const std::string& sessionId) const {
  const auto& environment = *environment_;
  const bool phone = environment.AppPlatform() == PlatformKind::WindowsPhone;
  std::string text = R"("header":{)";
  text += TextMember("market", phone ? "microsoft_phone" : "microsoft_store");
  text += "," + TextMember("platform", phone ? "windows_store" : "windows");
  // An empty advertising id is left out like a missing one. The user id below is left out only
  // when missing.
  if (auto advertisingId = environment.AdvertisingId(); advertisingId && !advertisingId->empty())
    text += "," + TextMember("advertising_id", *advertisingId);
  text += "," + TextMember("app", kApp);
  if (auto userId = environment.UserId()) text += "," + TextMember("user_id", *userId);
  try {
    auto deviceId = environment.DeviceId();
    // Raised so that an unknown id takes the same route as a failing read: the catch logs it and
    // the header goes on without the member.
    if (!deviceId) throw Platform::Runtime::InvalidOperationException("The device id is not known yet.");
    text += "," + TextMember("device_id", Platform::Runtime::Ascii::ToLower(*deviceId));
  } catch (...) {
    LogManager::LogError(std::current_exception());
  }
  text += "," + TextMember("timezone", TimeZone());
  // Each member is complete before it is appended, so a failure leaves no half-written piece. If
  // the language fails, the country already added stays; if the country fails, the language is
  // skipped as well.
  try {
    text += "," + TextMember("country_code", Platform::Runtime::Ascii::ToUpper(environment.CountryCode()));
    text += "," + TextMember("language_code", Platform::Runtime::Ascii::ToLower(environment.LanguageCode()));
  } catch (...) {
    LogManager::LogError(std::current_exception());
  }
  text += "," + TextMember("session_id", sessionId);
  // Outside the guards, like the platform, advertising id and user id above: a failure here leaves
  // the method and no header is returned.
  text += "," + TextMember("version", environment.PackageVersion());
  text += "," + TextMember("v", "1.4");
  return text + "}";
}

std::string JsonCreator::ConvertEventToJson(const AnalyticsData& data) {
  // The timestamp goes in without quotes and so must be plain digits. The name "editor_done", the
  // timestamp 5000 and a uid of "5" give
  // {"event_type":"editor_done","timestamp":5000,"data":{"uid":"5"}}.
  std::string text = "{" + TextMember("event_type", data.EventName) + "," + Member("timestamp", data.Timestamp) +
                     R"(,"data":{)";
  if (data.Data) {
    for (const auto& [key, value] : *data.Data) {
      // Drops the pair together with its key. The nested form differs: it keeps the key and writes
      // an empty text.
      if (value.IsEmpty()) continue;
      text += JsonText::Quote(key) + ":";
      if (auto nested = value.TryGet<EventParameters>()) {
        text += ConvertDictionaryToStringJson(*nested);
      } else if (auto string = value.TryGet<std::string>()) {
        // Only a real array goes in unquoted: anything else would make the batch unreadable.
        text += JsonText::IsArray(*string) ? *string : JsonText::Quote(*string);
      } else if (auto flag = value.TryGet<bool>()) {
        text += *flag ? "true" : "false";
      } else if (!AppendNumber(value, text)) {
        // Reached only when AppendNumber refused the value; when it accepts, it has already
        // written the digits into the text.
        text += JsonText::Quote(value.TypeName());
      }
      text += ",";
    }
  }
  // Removes the comma after the last pair. Without pairs the text ends in the opening brace,
  // nothing is removed and "data" becomes {}.
  if (text.ends_with(',')) text.pop_back();
  return text + "}}";
}

std::string JsonCreator::ConvertDictionaryToStringJson(const EventParameters& info) {
  std::string text = "{";
  for (const auto& [key, value] : info) {
    text += JsonText::Quote(key) + ": ";
    // A flag stays unquoted and is lowered with the rest at the end, so it finishes as a bare
    // true, while the number 5 finishes as the text "5".
    if (auto flag = value.TryGet<bool>())
      text += *flag ? "True" : "False";
    else
      text += JsonText::Quote(TextForm(value));
    text += ",";
  }
  if (text.ends_with(',')) text.pop_back();
  text += "}";
  // Invariant rules: the user's culture must not change what the collector receives.
  return Platform::Globalization::CultureInfo::InvariantCulture().ToLower(text);
}

std::string JsonCreator::CreateCrashlyticsData(const ExceptionData& exData, const std::vector<std::string>& eventsList,
                                               const std::string& sessionId) const {
  const auto& environment = *environment_;
  std::string text = "{";
  text += TextMember("app_name", kApp);
  text += "," + TextMember("app_package", kApp);
  text += "," + TextMember("app_type", "photo");
  text += "," + TextMember("app_version", environment.ApplicationVersion());
  text += "," + TextMember("app_version_name", environment.PackageVersion());
  text += "," + TextMember("session_id", sessionId);
  text += R"(,"available_disk_space":0,"available_memory":0,"total_memory":0)";
  // Member and not TextMember, so a missing exception becomes the JSON null and not the text
  // "null".
  text += "," + Member("exception", exData.exception ? JsonText::Quote(*exData.exception) : "null");
  text += "," + Member("is_handled", exData.is_handled ? "true" : "false");
  text += "," + TextMember("language_code", Platform::Runtime::Ascii::ToLower(environment.LanguageCode()));
  // The phone is "windows_phone" here but "windows_store" in the upload header, so the two values
  // cannot share one helper.
  text += "," + TextMember("platform", environment.AppPlatform() == PlatformKind::WindowsPhone ? "windows_phone" : "windows");
  text += "," + TextMember("message", exData.message);
  if (exData.stacktrace) {
    // The collector wants the line breaks of a stack trace as the two characters \n and \r.
    std::string trace;
    for (char c : *exData.stacktrace) {
      if (c == '\n')
        trace += "\\n";
      else if (c == '\r')
        trace += "\\r";
      else
        trace.push_back(c);
    }
    // Quoting escapes the added backslash once more: a line feed is \n in the trace, \\n in the
    // report, and reads back as two characters.
    text += "," + TextMember("stacktrace", trace);
  } else {
    text += R"(,"stacktrace":null)";
  }
  text += "," + Member("timestamp", DateTimeUtils::GetTimestampMs());
  if (auto userId = environment.UserId()) text += "," + TextMember("user_id", *userId);
  // Without items the member is absent, not an empty array. The items must already be complete
  // JSON objects, as ConvertEventToJson writes them.
  if (!eventsList.empty()) {
    text += R"(,"last_events":[)";
    for (std::size_t i = 0; i < eventsList.size(); ++i) {
      if (i > 0) text += ", ";
      text += eventsList[i];
    }
    text += "]";
  }
  // Written empty rather than losing the report when the device id is not known yet.
  text += "," + TextMember("device_id", Platform::Runtime::Ascii::ToLower(environment.DeviceId().value_or("")));
  text += R"(,"custom_params":[{"name":"is_touch_available","value":)";
  // The custom parameter carries the answer as quoted text, the member after it as a JSON flag.
  text += environment.IsTouchAvailable() ? R"("true"}])" : R"("false"}])";
  text += "," + Member("is_touch_available", environment.IsTouchAvailable() ? "true" : "false");
  return text + "}";
}

}  // namespace LumivaPro::Analytics::Common
