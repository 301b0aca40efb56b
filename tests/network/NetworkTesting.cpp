/*
 * Implements the helpers the network tests share: fixture reading, a temporary configuration, the
 * application model, a signed-in user and a recording downloader. Several of them change
 * process-wide state, so they are written as scopes: the constructor or SetUp puts the state in
 * place and the destructor or TearDown takes it back.
 */
#include "NetworkTesting.h"

#include <gtest/gtest.h>

#include <vector>

#include "network/accounts/Tandem.h"
#include "platform/json/Document.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/AppConfig.h"
#include "shell/AppModel.h"
#include "shell/ServiceLocator.h"
#include "tests/support/FileText.h"
#include "tests/support/SourceTree.h"

namespace Lumiva::Testing {

std::string Fixture(std::string_view file, std::string_view name) {
  auto text = ReadText(SourcePath("tests/network/fixtures") / file);
  auto document = Platform::Json::Document::Parse(text);
  auto member = document.Root().Find(name);
  // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with an empty
  // string.
  if (!member) ADD_FAILURE() << "no document " << name << " in " << file;
  return member ? member->ToJson() : std::string();
}

std::shared_ptr<Platform::Storage::MemoryStream> StreamOf(std::string_view text) {
  return std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(text.begin(), text.end()));
}

LocalConfig::LocalConfig(std::filesystem::path localFolder, const std::string& json)
    : file_(std::move(localFolder) / "config.json") {
  // The file has to be on disk before Reload, which makes the configuration take it up.
  WriteText(file_, json);
  Platform::Storage::AppConfig::Reload();
}

LocalConfig::~LocalConfig() {
  // The overload with an error code does not throw when the removal fails, which matters in a
  // destructor. The reload afterwards drops the values that came from the file.
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
  Platform::Storage::AppConfig::Reload();
}

BackendAt::BackendAt(std::filesystem::path localFolder, const std::string& baseUrl)
    : LocalConfig(std::move(localFolder), R"({"Backend": {"BaseUrl": ")" + baseUrl + R"("}})") {}

void InitAppModel() {
  ::AppModel::AppModel::Init(std::make_shared<Platform::Runtime::Object>(), Platform::Runtime::PlatformKind::Windows);
}

void NetworkTest::SetUp() {
  DispatcherTest::SetUp();
  log = FakeLogService::Install();
  InitAppModel();
}

void NetworkTest::TearDown() {
  // The services are disposed before the base class tears down, while the test's dispatcher is
  // still there.
  LumivaPro::ServiceLocator::DisposeCurrent();
  DispatcherTest::TearDown();
}

SignedIn::SignedIn(std::string id, std::optional<std::string> key, std::string username)
    : user_(std::make_shared<LumivaPro::Network::User>()) {
  user_->id(std::move(id));
  user_->username(std::move(username));
  user_->key = std::move(key);
  // Handed over last, once id, name and key are set, so the account client does not see a
  // half-filled user.
  LumivaPro::Network::Tandem::Instance()->User(user_);
}

SignedIn::~SignedIn() { LumivaPro::Network::Tandem::Instance()->User(nullptr); }

Platform::Threading::Task<std::shared_ptr<IO::VFile>> RecordingDownloader::GetObjectAsync(
    std::string key, Platform::Threading::CancellationToken) {
  // Recorded during the call, before the task is returned. The task is already complete, the token
  // is ignored, and every key gets the same cache path.
  asked.push_back(key);
  return Platform::Threading::TaskFactory::FromResult(std::make_shared<IO::VFile>("Cache\\downloads\\1.png", key));
}

}  // namespace Lumiva::Testing
