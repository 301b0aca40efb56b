/*
 * Keeps recently used pictures in two disk caches, one for images and one for thumbnails, where an
 * item has the same timestamp key in both. Additions run one at a time; a picture already known by
 * the hash of its SystemId gets a new key, and others are copied in. GetRecent lists items from
 * the thumbnail cache, and GetRecentDetail takes an item's key back to the image cache. Since the
 * keys order the list, they must keep rising, also across runs, which Init sees to.
 */
#include "start/RecentItemsManager.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <exception>

#include "foundation/operation/TaskExtension.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/threading/Clock.h"
#include "shell/recents/RecentViewItemData.h"

namespace Lumiva::AppManager::Recents {

using Platform::Threading::CancellationToken;
using Platform::Threading::TaskCompletionSource;
template <class T = void>
using Task = Platform::Threading::Task<T>;
using File = IRecentItems::File;

namespace {

Platform::Runtime::GlobalSlot<std::shared_ptr<RecentItemsManager>> instance;

// The last key handed out; keys made later in the process are greater.
std::atomic<std::uint64_t> lastKey{0};

// 100-ns intervals from 1601-01-01 to 1970-01-01.
constexpr std::uint64_t FileTimeOfUnixEpoch = 116444736000000000ULL;

// One second after the start of 1970 gives 116444736010000000. A clock before 1601 would go
// negative and gives 0.
std::uint64_t FileTimeNow() {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
  auto sinceUnix = std::chrono::duration_cast<Ticks>(Platform::Threading::Clock::Current()->UtcNow().time_since_epoch());
  auto ticks = static_cast<std::int64_t>(FileTimeOfUnixEpoch) + sinceUnix.count();
  return ticks < 0 ? 0 : static_cast<std::uint64_t>(ticks);
}

// A failed exchange reloads seen, so the loop ends once this or another thread has reached the
// floor. From 5, a floor of 9 gives 9 and a floor of 3 changes nothing.
void RaiseLastKeyTo(std::uint64_t floor) {
  auto seen = lastKey.load();
  while (seen < floor && !lastKey.compare_exchange_weak(seen, floor)) {
  }
}

// The identity of a picture. An empty SystemId names no picture, so it identifies nothing.
std::optional<std::string> IdentityOf(const File& file) {
  const auto& systemId = file->SystemId();
  if (!systemId || systemId->empty()) return std::nullopt;
  // The same hash that CopyCoreAsync stores, so AddCoreAsync can compare the two directly.
  return IO::VFile::ComputeSha256Hash(*systemId);
}

}  // namespace

RecentItemsManager::RecentItemsManager()
    : recentDiskCache_(std::make_shared<IO::DiskCache>(ImageCacheFolder, MaxItemCount)),
      recentDiskCacheThumb_(std::make_shared<IO::DiskCache>(ThumbnailCacheFolder, MaxItemCount)) {}

std::shared_ptr<RecentItemsManager> RecentItemsManager::Instance() { return instance.Get(); }

// The first call makes the manager and loads its caches. A later call drops its candidate and
// completes at once, without waiting for that loading.
Task<> RecentItemsManager::Init() {
  auto created = std::make_shared<RecentItemsManager>();
  bool made = instance.With([&](std::shared_ptr<RecentItemsManager>& value) {
    if (value) return false;
    value = created;
    return true;
  });
  if (!made) return Task<>::CompletedTask();
  IRecentItems::Current(created);
  return InitCoreAsync(std::move(created));
}

Task<> RecentItemsManager::InitCoreAsync(std::shared_ptr<RecentItemsManager> self) {
  co_await self->recentDiskCache_->Init().ConfigureAwait(false);
  co_await self->recentDiskCacheThumb_->Init().ConfigureAwait(false);
  // Reads the entries of both caches, so it must follow their Init.
  self->RaiseKeyFloor();
}

void RecentItemsManager::RaiseKeyFloor() const {
  // A clock set back since an earlier run must not make a key that an entry already has.
  for (const auto& cache : {recentDiskCache_, recentDiskCacheThumb_}) {
    for (const auto& [key, type] : cache->GetMetaFilesByTypeAsync()) {
      std::uint64_t value = 0;
      auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
      // Takes a key that is a decimal number to its last character; one like 12ab, or one too
      // large for 64 bits, is ignored.
      if (error == std::errc() && end == key.data() + key.size()) RaiseLastKeyTo(value);
    }
  }
}

// Gives the current time, or one more than the last key if the clock has not passed it: with a
// last key of 100, a clock of 90 or 100 gives 101 and a clock of 200 gives 200. Present-day values
// have 18 digits, so the text order GetRecent relies on equals the numeric order.
std::string RecentItemsManager::GenerateTimestamp() {
  const std::uint64_t now = FileTimeNow();
  auto seen = lastKey.load();
  std::uint64_t next = 0;
  do {
    next = std::max(now, seen + 1);
  } while (!lastKey.compare_exchange_weak(seen, next));
  return std::to_string(next);
}

Task<> RecentItemsManager::AddToRecent(File file, File icon) {
  if (!file) return Task<>::FromException(std::make_exception_ptr(Platform::Runtime::ArgumentNullException("file")));
  TaskCompletionSource<void> done;
  Task<> previous;
  {
    std::lock_guard lock(additionMutex_);
    // Each addition leaves its own completion here and takes the one before it, so the order of
    // passing this lock is the order of running. If B follows A and C follows B, C waits for B and
    // B for A.
    previous = std::exchange(lastAddition_, done.GetTask());
  }
  return AddInTurnAsync(Self(), std::move(previous), std::move(done), std::move(file), std::move(icon));
}

Task<> RecentItemsManager::AddInTurnAsync(std::shared_ptr<RecentItemsManager> self, Task<> previous,
                                          TaskCompletionSource<void> done, File file, File icon) {
  // The first addition has no predecessor to wait for.
  if (previous.IsValid()) co_await Operation::TaskExtension::CompletionTaskAsync(previous).ConfigureAwait(false);
  std::exception_ptr failure;
  try {
    co_await AddCoreAsync(self, std::move(file), std::move(icon)).ConfigureAwait(false);
  } catch (...) {
    failure = std::current_exception();
  }
  // The next addition starts whatever became of this one.
  done.TrySetResult();
  // Rethrown after done is set, so this caller sees the failure while the queue moves on.
  if (failure) std::rethrow_exception(failure);
}

Task<> RecentItemsManager::AddCoreAsync(std::shared_ptr<RecentItemsManager> self, File file, File icon) {
  auto identity = IdentityOf(file);
  std::optional<std::string> oldKey;
  if (identity) {
    // The thumbnail cache decides whether a picture is known, as it also decides what GetRecent
    // lists.
    for (const auto& [key, systemId] : self->recentDiskCacheThumb_->GetMetaFilesAsync()) {
      if (systemId == identity) {
        oldKey = key;
        break;
      }
    }
  }
  if (oldKey) {
    // The item keeps the copies stored first, so a thumbnail made now would go unused.
    file->SystemId(identity);
    if (icon) {
      icon->SystemId(identity);
      icon->Type(file->Type());
    }
    // The new key makes the item the newest, and both caches must move to the same one.
    const std::string key = GenerateTimestamp();
    co_await self->recentDiskCache_->UpdateMetaFile(oldKey, key, file).ConfigureAwait(false);
    // Checked before the thumbnail is re-keyed, so a missing image throws while the thumbnail
    // still has its old key.
    co_await EnsureImageStoredAsync(self, key).ConfigureAwait(false);
    // Named: GCC 12 destroys a conditional's temporary twice inside a co_await.
    const File thumbnail = icon ? icon : file;
    co_await self->recentDiskCacheThumb_->UpdateMetaFile(oldKey, key, thumbnail).ConfigureAwait(false);
    co_return;
  }
  File made;
  if (!icon) {
    icon = co_await file->GenerateIcon().ConfigureAwait(false);
    // An undecodable picture is its own thumbnail, and that file is the caller's.
    if (icon && icon != file && !IO::VFile::SamePath(icon->FilePath(), file->FilePath())) made = icon;
    if (!icon) icon = file;
  }
  std::exception_ptr failure;
  try {
    co_await CopyCoreAsync(self, file, icon).ConfigureAwait(false);
  } catch (...) {
    failure = std::current_exception();
  }
  // The cache has its own copy by now, or the copy failed; the temporary thumbnail goes either
  // way, before the failure is passed on.
  if (made) made->TryDeleteFileAsync();
  if (failure) std::rethrow_exception(failure);
}

Task<> RecentItemsManager::CopyToCacheAsync(File file, File icon) {
  if (!file) return Task<>::FromException(std::make_exception_ptr(Platform::Runtime::ArgumentNullException("file")));
  if (!icon) return Task<>::FromException(std::make_exception_ptr(Platform::Runtime::ArgumentNullException("icon")));
  return CopyCoreAsync(Self(), std::move(file), std::move(icon));
}

Task<> RecentItemsManager::CopyCoreAsync(std::shared_ptr<RecentItemsManager> self, File file, File icon) {
  const std::string key = GenerateTimestamp();
  // Must be worked out before the next line overwrites the SystemId it is made from.
  const std::string identity = IO::VFile::ComputeSha256Hash(file->SystemId().value_or(""));
  file->SystemId(identity);
  icon->SystemId(identity);
  icon->Type(file->Type());
  co_await self->recentDiskCache_->CopyToCacheAsync(key, file, CancellationToken()).ConfigureAwait(false);
  co_await EnsureImageStoredAsync(self, key).ConfigureAwait(false);
  // Stored last, after the image is proven to be there, so GetRecent does not list a new item
  // whose image failed to store.
  co_await self->recentDiskCacheThumb_->CopyToCacheAsync(key, icon, CancellationToken()).ConfigureAwait(false);
}

Task<> RecentItemsManager::EnsureImageStoredAsync(std::shared_ptr<RecentItemsManager> self, std::string key) {
  // The cache's writes report no failure; reading the key back is how one shows.
  auto stored = co_await self->recentDiskCache_->GetObjectAsync(key, CancellationToken()).ConfigureAwait(false);
  if (!stored) throw Platform::Runtime::IOException("The recent picture could not be stored in the cache.");
}

Task<std::vector<std::shared_ptr<RecentItemData>>> RecentItemsManager::GetRecent(RecentItemType type) {
  return GetRecentCoreAsync(Self(), type);
}

Task<std::vector<std::shared_ptr<RecentItemData>>> RecentItemsManager::GetRecentCoreAsync(
    std::shared_ptr<RecentItemsManager> self, RecentItemType type) {
  const std::string kind = Recents::ToString(type);
  auto types = self->recentDiskCacheThumb_->GetMetaFilesByTypeAsync();
  std::vector<std::shared_ptr<RecentItemData>> items;
  // The map holds the keys in ascending text order; newest first is the reverse.
  for (auto pair = types.rbegin(); pair != types.rend(); ++pair) {
    if (pair->second != kind) continue;
    auto thumbnail = self->recentDiskCacheThumb_->PeekObject(pair->first);
    if (!thumbnail) continue;
    // An entry whose thumbnail file has gone from the disk is left out of the list.
    if (!co_await thumbnail->FileExistsAsync().ConfigureAwait(false)) continue;
    auto item = std::make_shared<RecentViewItemData>();
    item->IconPath(thumbnail->FileFullPath());
    // Carries the cache key, not a path; GetRecentDetail reads it back as the key.
    item->ImagePath(pair->first);
    items.push_back(std::move(item));
  }
  co_return items;
}

// Missing data or a missing key gives a finished task with no file, not an error.
Task<File> RecentItemsManager::GetRecentDetail(std::shared_ptr<RecentItemData> data, CancellationToken token) {
  if (!data || !data->ImagePath()) return Task<File>::FromResult(File{});
  return GetRecentDetailCoreAsync(Self(), *data->ImagePath(), std::move(token));
}

Task<File> RecentItemsManager::GetRecentDetailCoreAsync(std::shared_ptr<RecentItemsManager> self, std::string key,
                                                        CancellationToken token) {
  auto file = co_await self->recentDiskCache_->GetObjectAsync(key, token).ConfigureAwait(false);
  // Picking uses the whole item, so its thumbnail is kept by the next trim as well.
  co_await self->recentDiskCacheThumb_->GetObjectAsync(key, token).ConfigureAwait(false);
  if (!file) co_return nullptr;
  // The cache may still list a file that is gone from the disk; the caller then gets null, as for
  // an unknown key.
  if (!co_await file->FileExistsAsync().ConfigureAwait(false)) co_return nullptr;
  co_return file;
}

}  // namespace Lumiva::AppManager::Recents
