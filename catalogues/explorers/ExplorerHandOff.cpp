/*
 * Carries what the explorers share when a pick goes to the editor: building records, wrapping them
 * in a group, calling the handler and fetching files. A missing file is logged and returned as
 * null, not thrown, so callers of Download and RecentFile must test the result. RunClickFlow wraps
 * a pick nobody awaits and clears the selection after it.
 */
#include "catalogues/explorers/ExplorerHandOff.h"

#include <exception>
#include <string>

#include "editor/document/GroupResource.h"
#include "editor/document/ResourceSettings.h"
#include "foundation/io/VFile.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/runtime/Exceptions.h"
#include "shell/LogManager.h"
#include "shell/recents/IRecentItems.h"

namespace Lumiva::ViewModels::ItemsExplorers {

ExplorerHandOff::Record ExplorerHandOff::NewRecord(std::shared_ptr<IO::VFile> file, LumivaPro::Editor::ToolKind tool,
                                                   LumivaPro::Editor::ResourceItemType kind) {
  using EditorStartedContext::Contexts::ResourceSettings;
  auto record = std::make_shared<EditorStartedContext::ResourceItems::ResourceContext>();
  record->ItemVFile = std::move(file);
  record->Type = tool;
  record->ResourceGroupId = Platform::Security::Guid::NewGuid();
  record->ResourceItemType = kind;
  record->ResourceInitialSettings = std::make_shared<ResourceSettings>();
  record->ResourceInitialSettings->Item(std::string(ResourceSettings::Opacity), Platform::Runtime::Value(std::int32_t{100}));
  return record;
}

Platform::Threading::Task<void> ExplorerHandOff::HandOver(const Handler& handler, std::vector<Record> records) {
  // Without a handler the records are dropped and the task counts as completed, so the caller sees
  // no failure.
  if (!handler) return Platform::Threading::TaskFactory::CompletedTask();
  auto group = std::make_shared<LumivaPro::Editor::GroupResource>();
  group->ResourceItems = std::move(records);
  return handler(std::move(group));
}

std::shared_ptr<IO::VFile> ExplorerHandOff::FirstStaticPhoto(const std::shared_ptr<LumivaPro::Editor::GroupResource>& start) {
  if (!start) return nullptr;
  for (const auto& record : start->ResourceItems) {
    // The first static photo decides: if its file is null, null is returned and later records are
    // not tried.
    if (record && record->ResourceItemType == LumivaPro::Editor::ResourceItemType::StaticPhoto) return record->ItemVFile;
  }
  return nullptr;
}

Platform::Threading::FireAndForget ExplorerHandOff::RunClickFlow(Platform::Threading::Task<void> pick,
                                                                 std::function<void()> clear) {
  // Kept aside so that the clearing below runs once, after success and failure alike, before the
  // error is thrown on.
  std::exception_ptr failure;
  try {
    co_await pick;
  } catch (...) {
    failure = std::current_exception();
  }
  if (clear) clear();
  if (failure) std::rethrow_exception(failure);
}

void ExplorerHandOff::LogNoFile(std::string_view what) {
  // The exception is only built for the log and never thrown, so the caller carries on and has to
  // return by itself.
  LumivaPro::Managers::LogManager::LogError(std::make_exception_ptr(Platform::Runtime::InvalidOperationException(
      "Nothing was handed over: " + std::string(what) + ".")));
}

// Both strings are taken by value, so the coroutine owns them while it is suspended, whatever the
// caller does with its own.
Platform::Threading::Task<std::shared_ptr<IO::VFile>> ExplorerHandOff::Download(std::string url, std::string what) {
  auto downloader = LumivaPro::Network::IGeneralDownloader::Shared();
  // Inside a coroutine this throw is delivered through the task, not at the call.
  if (!downloader) throw Platform::Runtime::InvalidOperationException("No downloader is registered.");
  auto downloading = downloader->GetObjectAsync(url, {});
  auto file = co_await downloading;
  if (!file) LogNoFile(what + "'s download gave no file");
  co_return file;
}

Platform::Threading::Task<std::shared_ptr<IO::VFile>> ExplorerHandOff::RecentFile(
    std::shared_ptr<AppManager::Recents::RecentItemData> item, std::string what) {
  auto store = AppManager::Recents::IRecentItems::Current();
  // Not a conditional around the co_await: GCC 12 frees its result while it is still in use.
  AppManager::Recents::IRecentItems::File file;
  // With no store or no item the file stays null and takes the same path as a recent whose file no
  // longer exists.
  if (store && item) {
    auto reading = store->GetRecentDetail(std::move(item), {});
    file = co_await reading;
  }
  if (!file) LogNoFile("the recent " + what + "'s file is gone");
  co_return file;
}

}  // namespace Lumiva::ViewModels::ItemsExplorers
