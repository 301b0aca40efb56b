#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/io/DiskCache.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"
#include "shell/recents/IRecentItems.h"

namespace Lumiva::AppManager::Recents {

// The pictures a user recently worked with, kept as private copies with thumbnails in two disk
// caches of the local folder, so that they outlive the original file or address and survive
// restarts. One item is an entry of each cache under one key, the time it was added or last
// re-added; its identity is the hash of the SystemId its producer gave the file.
//
// Additions run one at a time, in call order. Listing reads only the thumbnail cache's table and
// does not count as use, so the start-up trim keeps the items added, re-added or picked last.
class RecentItemsManager : public Platform::Runtime::Object, public IRecentItems {
 public:
  static constexpr const char* ImageCacheFolder = "recentLocalDetailsLM";
  static constexpr const char* ThumbnailCacheFolder = "recentLocalIconDetailsLM";
  static constexpr std::int32_t MaxItemCount = 60;

  RecentItemsManager();

  // Makes the manager, registers it as the recents of the process and loads both caches, each
  // trimmed to MaxItemCount by last access. Once made, later calls do nothing.
  static Platform::Threading::Task<void> Init();
  // Null before Init.
  static std::shared_ptr<RecentItemsManager> Instance();

  const std::shared_ptr<IO::DiskCache>& RecentDiskCache() const { return recentDiskCache_; }
  const std::shared_ptr<IO::DiskCache>& RecentDiskCacheThumb() const { return recentDiskCacheThumb_; }

  // A known identity moves its item to the top under a new key, keeping the copies stored first;
  // an unknown or empty one is stored as a new item. Without `icon` a thumbnail is made, and
  // deleted once stored. A copy of the picture that did not land fails the addition with an
  // IOException before the thumbnail is stored.
  Platform::Threading::Task<void> AddToRecent(File file, File icon = nullptr) override;
  Platform::Threading::Task<std::vector<std::shared_ptr<RecentItemData>>> GetRecent(RecentItemType type) override;
  // Picking counts as use of both entries. Null when the key or its file is gone.
  Platform::Threading::Task<File> GetRecentDetail(std::shared_ptr<RecentItemData> data,
                                                  Platform::Threading::CancellationToken token) override;

  // The current time as a file time (100-ns intervals since 1601-01-01 UTC) in decimal digits,
  // greater than every key made before in this process or found in the caches.
  static std::string GenerateTimestamp();
  // Stores `file` and `icon` as a new item: both file objects get the identity as SystemId, and
  // `icon` the file's Type.
  Platform::Threading::Task<void> CopyToCacheAsync(File file, File icon);

 private:
  std::shared_ptr<RecentItemsManager> Self() {
    return std::static_pointer_cast<RecentItemsManager>(shared_from_this());
  }
  static Platform::Threading::Task<void> InitCoreAsync(std::shared_ptr<RecentItemsManager> self);
  static Platform::Threading::Task<void> AddInTurnAsync(std::shared_ptr<RecentItemsManager> self,
                                                        Platform::Threading::Task<void> previous,
                                                        Platform::Threading::TaskCompletionSource<void> done,
                                                        File file, File icon);
  static Platform::Threading::Task<void> AddCoreAsync(std::shared_ptr<RecentItemsManager> self, File file,
                                                      File icon);
  static Platform::Threading::Task<void> CopyCoreAsync(std::shared_ptr<RecentItemsManager> self, File file,
                                                       File icon);
  static Platform::Threading::Task<std::vector<std::shared_ptr<RecentItemData>>> GetRecentCoreAsync(
      std::shared_ptr<RecentItemsManager> self, RecentItemType type);
  static Platform::Threading::Task<File> GetRecentDetailCoreAsync(std::shared_ptr<RecentItemsManager> self,
                                                                  std::string key,
                                                                  Platform::Threading::CancellationToken token);
  // Fails the addition unless the picture's copy is now stored under `key`.
  static Platform::Threading::Task<void> EnsureImageStoredAsync(std::shared_ptr<RecentItemsManager> self,
                                                                std::string key);
  // Later keys never fall below the keys the caches already hold.
  void RaiseKeyFloor() const;

  std::shared_ptr<IO::DiskCache> recentDiskCache_;
  std::shared_ptr<IO::DiskCache> recentDiskCacheThumb_;
  std::mutex additionMutex_;
  Platform::Threading::Task<void> lastAddition_;
};

}  // namespace Lumiva::AppManager::Recents
