#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/io/DiskCacheOperation.h"
#include "foundation/io/ICache.h"
#include "foundation/io/MetaFileTable.h"
#include "foundation/io/VFile.h"
#include "foundation/operation/IKeyOperationManager.h"
#include "foundation/operation/KeyOperationContainer.h"
#include "foundation/operation/KeyOperationQueue.h"
#include "platform/runtime/Object.h"
#include "platform/storage/Stream.h"

namespace Lumiva::IO {

// A keyed cache of files in a folder of its own: one content file per key (a GUID name with
// ".chxx") and beside it a JSON metafile naming the key and the content file. The table of keys
// lives in memory; Init (or a reload) fills it from the folder, trims it to the item limit by
// last access, least recent first (only the table: the trimmed entries' files stay and come back
// at the next load), and removes the files no entry refers to (replaced or deleted content,
// metafiles of deleted entries, unfinished writes), which nothing could reach any more.
//
// Operations on one key are ordered: a read waits for earlier reads and writes of the key; a
// write waits for earlier reads and cancels earlier writes. Failures of an operation never reach
// its caller: a read gives null, a write completes; read the key back to learn the outcome.
// Every read and write records the content file's access time on the process clock, so the trim
// does not depend on how the file system keeps access times.
//
// Operations may be called from any thread and continue on pool threads. Create caches with
// std::make_shared.
class DiskCache : public Platform::Runtime::Object,
                  public ICache<std::string, std::shared_ptr<VFile>>,
                  public Operation::IKeyOperationManager<std::string, DiskCacheOperation> {
 public:
  using Key = std::optional<std::string>;
  using File = std::shared_ptr<VFile>;
  using OperationType = DiskCacheOperation::OperationType;
  using TextMap = std::map<std::string, std::optional<std::string>>;
  template <class T>
  using Task = Platform::Threading::Task<T>;
  using CancellationToken = Platform::Threading::CancellationToken;

  static constexpr std::int32_t DefaultMaxItemCount = 200;
  static constexpr const char* ContentFileExtension = ".chxx";
  // The queue key of key listings, which therefore wait only for one another.
  static constexpr const char* AllKeysOperationKey = "AllKeysAsync.DiskCacheOperation.OperationType.Read";

  // `cacheDirectory` is a relative path (one beginning with "Cache" or "Temp" lies in the
  // temporary folder, any other in the local one).
  explicit DiskCache(std::string cacheDirectory, std::int32_t maxItemCount = DefaultMaxItemCount);

  std::int32_t MaxItemCount() const { return maxItemCount_; }
  const std::string& CacheDirectory() const { return cacheDirectory_; }

  // ---- loading: keyed operations wait while a load runs; loads run one after another ----
  // Loads with MaxItemCount; never fails.
  Task<void> Init();
  Task<void> ReloadAsync();
  Task<void> ReloadAsync(std::int32_t maxItemCount);
  // Loads with `liveItemCount` as the limit, leaving MaxItemCount as it is.
  Task<void> CleanUpAsync(std::int32_t liveItemCount = 0);

  // ---- writes; a null or empty key, a null file or a cancelled token change nothing ----
  // Copies the stream from its position into the cache.
  Task<void> CopyToCacheAsync(Key key, std::shared_ptr<Platform::Storage::Stream> stream, CancellationToken token);
  // Copies the file into the cache; the file stays where it is.
  Task<void> CopyToCacheAsync(Key key, File file, CancellationToken token);
  // Moves the file into the cache; afterwards the file object names the cached file.
  Task<void> MoveToCacheAsync(Key key, File file, CancellationToken token);
  // A null value deletes the key; any other is moved into the cache.
  Task<void> SetObjectAsync(const Key& key, File value, CancellationToken token) override;
  // Marks the key's metafile deleted and drops the key.
  Task<void> DeleteAsync(Key key);
  // Renames an entry: the metafile is rewritten under its old file name, and the content counts
  // as accessed. Without an entry for `oldKey` the file is copied in under `newKey`. Not ordered
  // with the key's operations.
  Task<void> UpdateMetaFile(Key oldKey, Key newKey, File file);

  // ---- reads ----
  // A new file object naming the key's content file (not a copy), or null. The content file's
  // existence is not checked.
  Task<File> GetObjectAsync(const Key& key, CancellationToken token) override;
  // As GetObjectAsync, at once and outside the key's operations, without recording an access: a
  // listing that looks at entries does not make them recently used.
  File PeekObject(const Key& key) const;
  // The keys now in the table.
  Task<std::vector<std::string>> AllKeysAsync() override;
  // Each key with its SystemId, Type or OriginSources; at once, not ordered with operations.
  TextMap GetMetaFilesAsync() const;
  TextMap GetMetaFilesByTypeAsync() const;
  TextMap GetMetaFilesByOriginSource() const;

 protected:
  std::shared_ptr<Operation::OperationInfo> GetOperationStatus(const Key& key) const override;

 private:
  using Container = Operation::KeyOperationContainer<std::string, DiskCacheOperation>;
  using Queue = Operation::KeyOperationQueue<std::string, OperationType>;
  template <class T>
  using Body = std::function<Task<T>(CancellationToken)>;

  std::shared_ptr<DiskCache> Self() { return std::static_pointer_cast<DiskCache>(shared_from_this()); }
  void ConfigOperationQueue();
  template <class T>
  Task<T> Queued(const std::string& key, OperationType type, CancellationToken token, Body<T> body);
  TextMap MapOf(const std::function<std::optional<std::string>(const MetaFile&)>& field) const;
  std::string GenerateId() const;

  Task<void> LoadAsync(std::int32_t limit);
  static Task<void> LoadCoreAsync(std::shared_ptr<DiskCache> self, std::int32_t limit, Task<void> previous,
                                  Platform::Threading::TaskCompletionSource<void> done);
  static Task<void> RemoveUnreferencedFilesAsync(std::shared_ptr<DiskCache> self);
  static Task<void> RemoveOldMetaAsync(std::shared_ptr<DiskCache> self, std::int32_t limit);

  static Task<void> MoveAsync(std::shared_ptr<DiskCache> self, Key key, File file, CancellationToken token);
  static Task<void> MoveCopyAsync(std::shared_ptr<DiskCache> self, Key key, File copy, CancellationToken token);
  static Task<void> CopyStreamAsync(std::shared_ptr<DiskCache> self, Key key,
                                    std::shared_ptr<Platform::Storage::Stream> stream, CancellationToken token);
  static Task<void> CopyFileAsync(std::shared_ptr<DiskCache> self, Key key, File file, CancellationToken token);
  static Task<void> DeleteCoreAsync(std::shared_ptr<DiskCache> self, std::string key, CancellationToken token);
  static Task<File> ReadAsync(std::shared_ptr<DiskCache> self, std::string key, CancellationToken token);
  static Task<void> UpdateMetaFileCoreAsync(std::shared_ptr<DiskCache> self, Key oldKey, Key newKey, File file);

  std::atomic<std::int32_t> maxItemCount_;
  const std::string cacheDirectory_;
  const std::shared_ptr<Container> operationContainer_ = std::make_shared<Container>();
  std::shared_ptr<Queue> operationQueue_;
  Quillon::IO::MetaFileTable metaTable_;
  std::mutex loadMutex_;
  Task<void> lastLoad_;
};

}  // namespace Lumiva::IO
