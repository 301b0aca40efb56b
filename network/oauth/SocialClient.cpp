/*
 * Gives a one-request client its default headers and decides which of them may identify the user
 * or device. The constructor compares the target with the configured backend and passes the answer
 * to SetDefaultHeaders, which adds the general headers either way and the identifying ones only
 * for the backend. BindIdentifyingHeaders works on the request instead and covers redirects.
 */
#include "network/oauth/SocialClient.h"

#include <algorithm>

#include "network/requests/IServerSettings.h"
#include "network/accounts/TandemSettings.h"
#include "platform/json/Json.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/AppConfig.h"
#include "platform/storage/ConfigKeys.h"
#include "shell/AppModel.h"
#include "shell/LogManager.h"

namespace LumivaPro::Network {

using LumivaPro::Managers::LogManager;
using Platform::Net::HttpHeaders;
using Platform::Net::Uri;

namespace {

template <class List>
bool HasItems(const List& list) {
  return list && list->Count() > 0;
}

}  // namespace

SocialClient::SocialClient(ServerType type, const Uri& target) {
  // The type and the target decide separately: Other with a foreign target gets the general
  // headers but no deviceid, while Default gets none even when the target is the backend.
  if (type != ServerType::Default) SetDefaultHeaders(IsBackend(target));
}

bool SocialClient::IsBackend(const Uri& uri) {
  auto base = Platform::Storage::AppConfig::Current()->GetString(Platform::Storage::ConfigKeys::BackendBaseUrl);
  auto backend = Uri::TryCreate(base);
  // Both addresses must be absolute before their origins are compared; paths play no part in the
  // match.
  return backend && backend->IsAbsoluteUri() && uri.IsAbsoluteUri() && backend->Origin() == uri.Origin();
}

void SocialClient::BindIdentifyingHeaders(Platform::Net::HttpRequestMessage& request) {
  for (const char* name : {"x-api-key", "deviceid", "segments", "experiments", "Authorization"})
    request.BindToOrigin(name);
}

bool SocialClient::TryAddHeader(HttpHeaders& headers, const std::string& name, std::string value) {
  if (!HttpHeaders::IsValidValue(value)) {
    LogManager::LogError(std::make_exception_ptr(Platform::Runtime::ArgumentException(
        "The value of the header " + name + " holds a line break or NUL; the header is not sent.", "value")));
    return false;
  }
  headers.Add(name, std::move(value));
  return true;
}

void SocialClient::SetDefaultHeaders(bool identifying) {
  auto& headers = DefaultRequestHeaders();
  // An exception midway keeps the headers added so far and is only logged, so constructing the
  // client still succeeds.
  try {
    headers.Add("Cache-Control", "private");
    headers.Add("user-agent", "Lumiva/3.0");
    headers.Add("app", "com.lumiva.studio");
    headers.Add("accept", "application/lumiva-3.0+json");
    headers.Add("market", "microsoft_store");
    headers.Add("os-version", "windows_10");
    auto model = ::AppModel::AppModel::CurrentModel();
    headers.Add("arc", Platform::Runtime::Ascii::ToLower(Platform::Runtime::ProcessorArchitectureName(model->Info()->Architecture())));
    headers.Add("versioncode", "661");
    if (identifying) TryAddHeader(headers, "deviceid", model->Info()->AppInstanceId());
    headers.Add("Country-Code", Platform::Runtime::Ascii::ToLower(model->CurrentRegionInfo().TwoLetterISORegionName()));
    // A foreign host stops here, after Country-Code, and the server settings are not read for it.
    if (!identifying) return;
    auto settings = IServerSettings::CurrentOrNone();
    if (!settings) return;
    if (HasItems(settings->segments)) TryAddHeader(headers, "segments", Platform::Json::Serialize(settings->segments));
    if (HasItems(settings->experiments))
      TryAddHeader(headers, "experiments", Platform::Json::Serialize(settings->experiments));
  } catch (...) {
    LogManager::LogError(std::current_exception());
  }
}

}  // namespace LumivaPro::Network
