#pragma once

#include <sys/resource.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "network/accounts/Tandem.h"
#include "platform/net/NetworkInformation.h"
#include "platform/runtime/Exceptions.h"
#include "platform/security/CredentialStore.h"
#include "shell/AppModel.h"
#include "shell/ServiceLocator.h"
#include "tests/shell/ConfirmationPopupDriver.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TraceCapture.h"

namespace Lumiva::Testing {

// Makes every file write of the process fail once `bytes` have been written to a file, part-way
// through when the content is longer, as a full disk would; put back when it goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

// A credential store in memory that can be told to refuse reads or writes, as a locked keyring does.
class SwitchableCredentialStore : public Platform::Security::ICredentialStore {
 public:
  bool refuseReads = false;
  bool refuseWrites = false;

  void Store(const std::string& resource, const std::string& userName, const std::string& secret) override {
    if (refuseWrites) throw Platform::Runtime::UnauthorizedAccessException("The secret could not be stored: locked");
    inner_.Store(resource, userName, secret);
  }
  std::optional<std::string> Retrieve(const std::string& resource, const std::string& userName) override {
    if (refuseReads) throw Platform::Runtime::UnauthorizedAccessException("The secret could not be read: locked");
    return inner_.Retrieve(resource, userName);
  }
  bool Remove(const std::string& resource, const std::string& userName) override {
    if (refuseWrites) throw Platform::Runtime::UnauthorizedAccessException("The secret could not be removed: locked");
    return inner_.Remove(resource, userName);
  }

 private:
  Platform::Security::MemoryCredentialStore inner_;
};

// A fresh account world for each test: the fake backend on 127.0.0.1, fresh folders, a store in
// memory, a network that is up, the log and the diagnostic trace recorded, a popup the test
// answers, and a new account client registered as the account state. Texts listed in `secrets`
// must never reach the log or the trace.
class AccountTest : public NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    backend.emplace(folders.Local(), server.BaseUrl() + "/");
    Platform::Security::CredentialStore::SetDefault(store);
    Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::InternetAccess);
    tandem = Restart();
  }
  void TearDown() override {
    std::vector<std::string> written = log->records;
    for (const auto& line : trace.Lines()) written.push_back(line);
    for (const auto& secret : secrets)
      for (const auto& line : written) EXPECT_EQ(line.find(secret), std::string::npos) << "logged: " << line;
    backend.reset();
    NetworkTest::TearDown();
  }

  // A new account client over the same folder and store, as after a restart; not yet restored.
  std::shared_ptr<LumivaPro::Network::Tandem> Restart() {
    auto created = std::make_shared<LumivaPro::Network::Tandem>();
    LumivaPro::Network::IAccountState::Current(created);
    return created;
  }

  std::optional<std::string> StoredKey() {
    return store->Retrieve("LumivaPro", "apiKey");
  }
  std::optional<std::string> UserId() {
    Platform::Runtime::Value value;
    if (!::AppModel::AppModel::CurrentModel()->OtherInfos().TryGetValue("user_Id", value)) return std::nullopt;
    return value.As<std::string>();
  }
  std::filesystem::path UserFile() const { return folders.Local() / "LMuser_data" / "user.json"; }

  AppFolders folders;
  TraceCapture trace;
  HttpTestServer server;
  std::optional<BackendAt> backend;
  std::shared_ptr<SwitchableCredentialStore> store = std::make_shared<SwitchableCredentialStore>();
  ConfirmationPopupDriver popup;
  std::shared_ptr<LumivaPro::Network::Tandem> tandem;
  std::vector<std::string> secrets;
};

}  // namespace Lumiva::Testing
