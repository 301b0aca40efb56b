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

// Points the backend API address (the configuration's Backend.BaseUrl) at `baseUrl` while it
// lives, through a config.json in the local folder `localFolder`.
class BackendAt {
 public:
  BackendAt(std::filesystem::path localFolder, const std::string& baseUrl);
  ~BackendAt();
  BackendAt(const BackendAt&) = delete;
  BackendAt& operator=(const BackendAt&) = delete;

 private:
  std::filesystem::path file_;
};

// Stands in for a downloader: it records the addresses it is asked for and gives each the same
// cache file.
class RecordingDownloader : public LumivaPro::Network::IGeneralDownloader {
 public:
  Platform::Threading::Task<std::shared_ptr<IO::VFile>> GetObjectAsync(std::string key,
                                                                       Platform::Threading::CancellationToken) override;
  std::vector<std::string> asked;
};

// Makes the process's shell model unless there is one: the default headers read it.
void EnsureAppModel();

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
