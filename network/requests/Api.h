#pragma once

#include <optional>
#include <string>

#include "platform/json/Json.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Network {

// The service addresses of the server settings. An address the reply left out reads as the
// configured default: the backend base URL, or the upload server for Upload_url. The getters
// never give none.
class Api : public Platform::Runtime::Object {
 public:
  using Text = std::optional<std::string>;

  Text Notification_url() const;
  void Notification_url(Text value) { notificationUrl_ = std::move(value); }
  Text Upload_url() const;
  void Upload_url(Text value) { uploadUrl_ = std::move(value); }
  Text Retry_url() const;
  void Retry_url(Text value) { retryUrl_ = std::move(value); }
  Text Base_url() const;
  void Base_url(Text value) { baseUrl_ = std::move(value); }

  static const Platform::Json::Members<Api>& JsonMembers();

 private:
  // Written as stored, so that a cached copy reads back without the defaults baked in.
  const Text& StoredNotificationUrl() const { return notificationUrl_; }
  const Text& StoredUploadUrl() const { return uploadUrl_; }
  const Text& StoredRetryUrl() const { return retryUrl_; }
  const Text& StoredBaseUrl() const { return baseUrl_; }

  Text notificationUrl_;
  Text uploadUrl_;
  Text retryUrl_;
  Text baseUrl_;
};

}  // namespace LumivaPro::Network
