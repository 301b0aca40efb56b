#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "editor/document/GroupResource.h"
#include "editor/workspace/IFileChooser.h"
#include "editor/workspace/IShopPackageSource.h"
#include "foundation/io/VFile.h"
#include "network/accounts/TandemSettings.h"
#include "network/requests/IServerSettings.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Exceptions.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/window/Window.h"
#include "tests/support/AppFolders.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/LoadingIndicatorReader.h"

namespace Lumiva::Testing {

// Server settings that a test fills.
class TestServerSettings : public LumivaPro::Network::IServerSettings {
 public:
  TestServerSettings() : settings(std::make_shared<LumivaPro::Network::TandemSettings>()) {}
  std::shared_ptr<LumivaPro::Network::TandemSettings> CurrentSettings() const override { return settings; }
  std::shared_ptr<LumivaPro::Network::TandemSettings> settings;
};

// The person at the file picker: copies the fixtures named in `picks` into the temporary folder,
// as the chooser does with what was picked; none is a cancel.
class StandInFileChooser : public LumivaPro::Explorers::IFileChooser {
 public:
  Platform::Threading::Task<std::vector<File>> ChooseFile(std::vector<std::string> fileTypes,
                                                          AppManager::Recents::RecentItemType kind) override;
  std::vector<std::filesystem::path> picks;
  // Given back as they are, in place of copies of `picks`, when there are any.
  std::vector<File> ready;
  std::vector<std::vector<std::string>> askedTypes;
  std::vector<AppManager::Recents::RecentItemType> askedKinds;
};

// A shop whose package list is given, or whose request fails; it records what it was asked for.
class StandInShop : public Lumiva::AppManager::IShopPackageSource {
 public:
  Platform::Threading::Task<Packages> GetPackages(std::string category, std::string toolName) override {
    asked.push_back(category + "/" + toolName);
    if (fails) throw Platform::Runtime::InvalidOperationException("The shop is closed.");
    return Platform::Threading::TaskFactory::FromResult(packages);
  }
  struct Package : Platform::Runtime::Object, Lumiva::Editor::Categories::IPackageSupport {};
  Packages packages;
  bool fails = false;
  std::vector<std::string> asked;
};

// What the explorer tests start from: a backend on 127.0.0.1 that records its requests, the
// real resource downloader and recents over fresh folders, a launched shell for the loading
// indicator, a handler that records the groups handed over and one that records the errors that
// reach the application's handler.
class ExplorerTest : public NetworkTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Answers GET `path` with `status` and `body`.
  void Answer(const std::string& path, std::string body, int status = 200,
              const std::string& type = "application/json");
  // Answers GET `path` with the picture's bytes.
  void AnswerBytes(const std::string& path, std::vector<std::uint8_t> bytes, const std::string& type);
  // The queries sent to `path`, in order.
  std::vector<std::string> QueriesTo(const std::string& path) const;
  std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

  // A handler for an explorer's ItemSelectedHandler that keeps every group; `failure` makes it
  // throw after keeping it.
  std::function<Platform::Threading::Task<void>(std::shared_ptr<Platform::Runtime::Object>)> Recording();
  // Pumps until the queue is idle.
  void Settle() { dispatcher->RunUntilIdle(); }
  // Log lines and handled errors, after the log's writes ran.
  std::size_t LogEntries();
  // A file of the temporary folder holding `bytes`.
  std::shared_ptr<IO::VFile> TempFile(const std::string& name, const std::vector<std::uint8_t>& bytes);

  AppFolders folders;
  HttpTestServer server;
  BackendAt backend{folders.Local(), server.BaseUrl() + "/"};
  std::shared_ptr<Platform::UI::Window> window;
  std::optional<LoadingIndicatorReader> indicator;
  std::shared_ptr<TestServerSettings> serverSettings = std::make_shared<TestServerSettings>();
  std::shared_ptr<StandInFileChooser> chooser = std::make_shared<StandInFileChooser>();
  std::vector<std::shared_ptr<LumivaPro::Editor::GroupResource>> groups;
  // Each handed-over record's file's SystemId as the handler saw it.
  std::vector<std::optional<std::string>> handedSystemIds;
  std::optional<std::string> handlerFailure;
  std::vector<std::exception_ptr> unhandled;

 private:
  Platform::Runtime::EventToken unhandledToken_{};
};

}  // namespace Lumiva::Testing
