#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "network/IAccountState.h"
#include "network/IPagingRequestController.h"
#include "network/User.h"
#include "platform/json/Json.h"
#include "platform/storage/MemoryStream.h"

namespace Lumiva::Testing {

// One named document of a fixture file under tests/network/fixtures: the file holds an object
// whose members are the documents.
std::string Fixture(std::string_view file, std::string_view name);

// A stream over `text`.
std::shared_ptr<Platform::Storage::MemoryStream> StreamOf(std::string_view text);

// Reads a fixture document into a record, failing the test when it does not read.
template <class T>
std::shared_ptr<T> ReadFixture(std::string_view file, std::string_view name) {
  auto record = Platform::Json::Deserialize<std::shared_ptr<T>>(Fixture(file, name));
  return record.value_or(nullptr);
}

// A controller that holds request properties and sends a GET to its ongoing URL, or to
// `Target` when none is set, with the paging values put into the query.
class TestController : public LumivaPro::Network::IPagingRequestController {
 public:
  explicit TestController(std::shared_ptr<LumivaPro::Network::RequestPropertyMap> properties = nullptr,
                          std::string target = {})
      : properties_(std::move(properties)), target_(std::move(target)) {}

  std::shared_ptr<LumivaPro::Network::RequestPropertyMap> RequestProperties() const override { return properties_; }
  std::optional<Platform::Net::Uri> OnGoingUrl() const override { return onGoingUrl_; }
  void OnGoingUrl(std::optional<Platform::Net::Uri> value) override { onGoingUrl_ = std::move(value); }
  void ResetOnGoingUrl() override { onGoingUrl_.reset(); }
  Platform::Threading::Task<std::shared_ptr<Platform::Net::HttpResponseMessage>> DoRequestAsync(
      Platform::Threading::CancellationToken token) override;
  std::int32_t OffsetValue() const override { return offset_; }
  void OffsetValue(std::int32_t value) override { offset_ = value; }
  std::int32_t PageSize() const override { return pageSize_; }
  void PageSize(std::int32_t value) override { pageSize_ = value; }

 private:
  std::shared_ptr<LumivaPro::Network::RequestPropertyMap> properties_;
  std::string target_;
  std::optional<Platform::Net::Uri> onGoingUrl_;
  std::int32_t offset_ = 0;
  std::int32_t pageSize_ = 30;
};

// Holds a signed-in user for the records and builders while it lives.
class SignedIn {
 public:
  SignedIn(std::string id, std::optional<std::string> key, std::string username = "");
  ~SignedIn();
  SignedIn(const SignedIn&) = delete;
  SignedIn& operator=(const SignedIn&) = delete;

  const std::shared_ptr<LumivaPro::Network::User>& User() const { return user_; }

 private:
  std::shared_ptr<LumivaPro::Network::User> user_;
};

}  // namespace Lumiva::Testing
