#include "NetworkTesting.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/json/Document.h"
#include "platform/net/HttpClient.h"
#include "tests/support/FileText.h"

namespace Lumiva::Testing {

using LumivaPro::Network::IAccountState;
using Platform::Net::HttpClient;
using Platform::Net::HttpResponseMessage;
using Platform::Net::Uri;

std::string Fixture(std::string_view file, std::string_view name) {
  auto text = ReadText(std::filesystem::path(NETWORK_FIXTURES) / file);
  auto document = Platform::Json::Document::Parse(text);
  auto member = document.Root().Find(name);
  if (!member) ADD_FAILURE() << "no document " << name << " in " << file;
  return member ? member->ToJson() : std::string();
}

std::shared_ptr<Platform::Storage::MemoryStream> StreamOf(std::string_view text) {
  return std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(text.begin(), text.end()));
}

namespace {
Platform::Threading::Task<std::shared_ptr<HttpResponseMessage>> Get(Uri uri, Platform::Threading::CancellationToken token) {
  HttpClient client;
  co_return co_await client.GetAsync(uri, Platform::Net::HttpCompletionOption::ResponseContentRead, token);
}
}  // namespace

Platform::Threading::Task<std::shared_ptr<HttpResponseMessage>> TestController::DoRequestAsync(
    Platform::Threading::CancellationToken token) {
  if (onGoingUrl_) return Get(*onGoingUrl_, token);
  std::string query = "offset=" + std::to_string(offset_) + "&limit=" + std::to_string(pageSize_);
  return Get(Uri(target_ + (target_.find('?') == std::string::npos ? "?" : "&") + query), token);
}

namespace {
class HeldAccount : public IAccountState {
 public:
  explicit HeldAccount(std::shared_ptr<LumivaPro::Network::User> user) : user_(std::move(user)) {}
  std::shared_ptr<LumivaPro::Network::User> User() const override { return user_; }

 private:
  std::shared_ptr<LumivaPro::Network::User> user_;
};
}  // namespace

SignedIn::SignedIn(std::string id, std::optional<std::string> key, std::string username)
    : user_(std::make_shared<LumivaPro::Network::User>()) {
  user_->id(std::move(id));
  user_->username(std::move(username));
  user_->key = std::move(key);
  IAccountState::Current(std::make_shared<HeldAccount>(user_));
}

SignedIn::~SignedIn() { IAccountState::Current(nullptr); }

}  // namespace Lumiva::Testing
