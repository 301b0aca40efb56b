#include "ExplorerTesting.h"

#include <gtest/gtest.h>

#include "network/requests/IGeneralDownloader.h"
#include "platform/net/NetworkInformation.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/ApplicationData.h"
#include "platform/ui/navigation/Frame.h"
#include "shell/AppModel.h"
#include "start/RecentItemsManager.h"
#include "start/ResourceDownloader.h"
#include "tests/support/Pictures.h"

namespace Lumiva::Testing {

Platform::Threading::Task<std::vector<StandInFileChooser::File>> StandInFileChooser::ChooseFile(
    std::vector<std::string> fileTypes, AppManager::Recents::RecentItemType kind) {
  askedTypes.push_back(std::move(fileTypes));
  askedKinds.push_back(kind);
  // `ready` is copied out and not moved, so a later call gives the same files again.
  if (!ready.empty()) return Platform::Threading::TaskFactory::FromResult(ready);
  std::vector<File> files;
  for (const auto& pick : picks) {
    const auto name = pick.filename().string();
    // Inside the loop, so a cancel creates no folder. Picks with the same file name end as one
    // file, the later copy replacing the earlier.
    std::filesystem::create_directories(Platform::Storage::ApplicationData::TemporaryFolderPath() / "Temp");
    std::filesystem::copy_file(pick, Platform::Storage::ApplicationData::TemporaryFolderPath() / "Temp" / name,
                               std::filesystem::copy_options::overwrite_existing);
    auto file = std::make_shared<IO::VFile>("Temp\\" + name);
    file->Type(AppManager::Recents::ToString(kind));
    files.push_back(std::move(file));
  }
  return Platform::Threading::TaskFactory::FromResult(std::move(files));
}

void ExplorerTest::SetUp() {
  NetworkTest::SetUp();
  Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::InternetAccess);
  window = Platform::UI::Window::Create({400, 300});
  ::AppModel::AppModel::CurrentModel()->Launch(std::make_shared<Platform::UI::Frame>());
  dispatcher->RunUntilIdle();
  indicator.emplace();
  LumivaPro::Network::IServerSettings::Current(serverSettings);
  LumivaPro::Explorers::IFileChooser::Current(chooser);
  LumivaPro::Network::IGeneralDownloader::Shared(std::make_shared<AppManager::ResourceDownloader>());
  Await(AppManager::Recents::RecentItemsManager::Init());
  // The lambda captures `this`, so the token is kept and TearDown() must remove it before the
  // fixture goes.
  unhandledToken_ = Platform::Threading::UnhandledErrors::Raised().add([this](Platform::Threading::UnhandledErrorEventArgs& args) {
    unhandled.push_back(args.Exception);
    args.Handled = true;
  });
}

void ExplorerTest::TearDown() {
  // Unfinished flows get to close their indicators first, while errors they raise are still
  // caught.
  dispatcher->RunUntilIdle();
  // Every indicator a test raised is gone again, whatever the test did.
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_EQ(indicator->OpenRequests(), 0u);
  Platform::Threading::UnhandledErrors::Raised().remove(unhandledToken_);
  indicator.reset();
  window.reset();
  Platform::Net::NetworkInformation::SetOverride(std::nullopt);
  NetworkTest::TearDown();
}

void ExplorerTest::Answer(const std::string& path, std::string body, int status, const std::string& type) {
  // The answer's parts are captured by copy, as the handler runs after this call has returned.
  server.Handle("GET", path, [body = std::move(body), status, type](const RecordedRequest&, httplib::Response& reply) {
    reply.status = status;
    reply.set_content(body, type);
  });
}

void ExplorerTest::AnswerBytes(const std::string& path, std::vector<std::uint8_t> bytes, const std::string& type) {
  Answer(path, std::string(bytes.begin(), bytes.end()), 200, type);
}

std::vector<std::string> ExplorerTest::QueriesTo(const std::string& path) const {
  std::vector<std::string> queries;
  for (const auto& request : server.Requests())
    if (request.Path == path) queries.push_back(request.RawQuery);
  return queries;
}

std::function<Platform::Threading::Task<void>(std::shared_ptr<Platform::Runtime::Object>)> ExplorerTest::Recording() {
  return [this](std::shared_ptr<Platform::Runtime::Object> item) -> Platform::Threading::Task<void> {
    // An item of another type gives a null group, which is kept as such and has no records to go
    // through.
    auto group = std::dynamic_pointer_cast<LumivaPro::Editor::GroupResource>(item);
    groups.push_back(group);
    for (const auto& record : group ? group->ResourceItems : decltype(group->ResourceItems){})
      handedSystemIds.push_back(record && record->ItemVFile ? record->ItemVFile->SystemId() : std::nullopt);
    // Thrown from the call itself and not through a failed task, and only after the group was
    // kept.
    if (handlerFailure) throw Platform::Runtime::InvalidOperationException(*handlerFailure);
    return Platform::Threading::TaskFactory::CompletedTask();
  };
}

std::size_t ExplorerTest::LogEntries() {
  dispatcher->RunUntilIdle();
  // One failure that is both logged and raised counts as two.
  return log->records.size() + unhandled.size();
}

std::shared_ptr<IO::VFile> ExplorerTest::TempFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  WriteBytes(folders.Temporary() / "Temp" / name, bytes);
  return std::make_shared<IO::VFile>("Temp\\" + name);
}

}  // namespace Lumiva::Testing
