/*
 * Resolves each service address at the moment it is read: the stored value if there is one, else
 * the app setting. Reading and JSON writing take different paths, so a default never becomes a
 * stored value.
 */
#include "network/requests/Api.h"

#include "platform/storage/AppConfig.h"
#include "platform/storage/ConfigKeys.h"

namespace LumivaPro::Network {

namespace {
// Tests presence, not content: a stored empty string is returned as it is, without falling back.
Api::Text OrSetting(const Api::Text& value, std::string_view key) {
  if (value) return *value;
  return Platform::Storage::AppConfig::Current()->GetString(key);
}
}  // namespace

using Platform::Storage::ConfigKeys::BackendBaseUrl;
using Platform::Storage::ConfigKeys::BackendUploadUrl;

Api::Text Api::Notification_url() const { return OrSetting(notificationUrl_, BackendBaseUrl); }
Api::Text Api::Upload_url() const { return OrSetting(uploadUrl_, BackendUploadUrl); }
Api::Text Api::Retry_url() const { return OrSetting(retryUrl_, BackendBaseUrl); }
Api::Text Api::Base_url() const { return OrSetting(baseUrl_, BackendBaseUrl); }

const Platform::Json::Members<Api>& Api::JsonMembers() {
  // The first accessor writes the stored value and the second takes the parsed one. Writing
  // through the public getter would save today's default as if the server had sent it.
  static const auto members = Platform::Json::Members<Api>(Platform::Json::Policy::MemberName)
                                  .Property("Notification_url", &Api::StoredNotificationUrl, &Api::Notification_url)
                                  .Property("Upload_url", &Api::StoredUploadUrl, &Api::Upload_url)
                                  .Property("Retry_url", &Api::StoredRetryUrl, &Api::Retry_url)
                                  .Property("Base_url", &Api::StoredBaseUrl, &Api::Base_url);
  return members;
}

}  // namespace LumivaPro::Network
