#pragma once

#include <memory>
#include <vector>

#include "foundation/io/VFile.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"
#include "shell/recents/RecentItemData.h"
#include "shell/recents/RecentItemType.h"

namespace Lumiva::AppManager::Recents {

// The recents as the explorers, the chooser and the sketch sprite reach them: the manager lives
// with the start screen and registers itself when it is opened at start-up.
class IRecentItems {
 public:
  using File = std::shared_ptr<IO::VFile>;

  virtual ~IRecentItems() = default;

  // Records `file` as the newest recent item: its Type names the kind, its SystemId the identity
  // of the picture. `icon`, when given, is the thumbnail to keep.
  virtual Platform::Threading::Task<void> AddToRecent(File file, File icon = nullptr) = 0;
  // The items of one kind, newest first.
  virtual Platform::Threading::Task<std::vector<std::shared_ptr<RecentItemData>>> GetRecent(RecentItemType type) = 0;
  // The kept copy of a listed item's picture; null once it is no longer kept.
  virtual Platform::Threading::Task<File> GetRecentDetail(std::shared_ptr<RecentItemData> data,
                                                          Platform::Threading::CancellationToken token) = 0;

  // The registered recents; null before start-up opened them.
  static std::shared_ptr<IRecentItems> Current();
  static void Current(std::shared_ptr<IRecentItems> recents);
};

}  // namespace Lumiva::AppManager::Recents
