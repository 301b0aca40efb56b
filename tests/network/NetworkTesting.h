#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "network/accounts/IAccountState.h"
#include "network/accounts/User.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/json/Json.h"
#include "platform/storage/MemoryStream.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/GlobalSlots.h"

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

// A config.json of `json` in the local folder `localFolder` while it lives; the configuration is
// read again when the file comes and when it goes.
class LocalConfig {
 public:
  LocalConfig(std::filesystem::path localFolder, const std::string& json);
  ~LocalConfig();
  LocalConfig(const LocalConfig&) = delete;
  LocalConfig& operator=(const LocalConfig&) = delete;

 private:
  std::filesystem::path file_;
};

// Points the backend API address (the configuration's Backend.BaseUrl) at `baseUrl` while it
// lives.
class BackendAt : public LocalConfig {
 public:
  BackendAt(std::filesystem::path localFolder, const std::string& baseUrl);
};

// Makes the process's shell model for the calling test (the default headers read it). A model
// already made is another test's leftover and fails with "Model already loaded": the fixture
// that calls this puts the global slots back, the model among them.
void InitAppModel();

// What the tests of the backend client and of what is built on it start from: the test thread's
// dispatcher, every global slot put back after the test (the shell model, the account client and
// the other instances among them), the process's shell model made for this test, and a log
// service that records what is written. The locator's scope is let go after each test.
class NetworkTest : public DispatcherTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  RestoreGlobalSlots slots;
  std::shared_ptr<FakeLogService> log;
};

// Stands in for a downloader: it records the addresses it is asked for and gives each the same
// cache file.
class RecordingDownloader : public LumivaPro::Network::IGeneralDownloader {
 public:
  Platform::Threading::Task<std::shared_ptr<IO::VFile>> GetObjectAsync(std::string key,
                                                                       Platform::Threading::CancellationToken) override;
  std::vector<std::string> asked;
};

// Holds a signed-in user in the account client while it lives.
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
