/*
 * Runs keyed file operations through a queue and keeps an in-memory table in step with metafiles
 * on disk. Reads, writes and deletes wrap a static coroutine in Queued, which applies the order
 * per key; the coroutine holds a shared pointer to the cache, so the cache outlives its pending
 * work. A write places the content file, then saves the metafile, then changes the table, and
 * edits a copy of the entry instead of the shared one. A load pauses the queue, refills the table
 * from the folder, deletes unreferenced files and trims the table last.
 */
#include "foundation/io/DiskCache.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <set>
#include <utility>

#include "foundation/io/MetaFile.h"
#include "foundation/io/TempStream.h"
#include "foundation/operation/TaskExtension.h"
#include "platform/runtime/Exceptions.h"
#include "platform/security/Guid.h"
#include "platform/storage/PathResolver.h"
#include "platform/storage/StorageFolder.h"

namespace Lumiva::IO {

using Platform::Storage::PathResolver;
using Quillon::IO::MetaFileTable;
using Platform::Threading::CancellationToken;
using Platform::Threading::TaskCompletionSource;
template <class T>
using Task = Platform::Threading::Task<T>;

namespace {

// Access times order the trim; a file that cannot be touched just keeps its old time.
Task<void> RecordAccessAsync(std::string path) {
  try {
    // The path is relative, so it is joined to the full path of the base folder that VFile picks
    // for it.
    auto file = Platform::Storage::StorageFile::FromPath(PathResolver::Combine(VFile::GetBaseFolder(path)->FullPath(), path));
    co_await file->RecordAccessAsync().ConfigureAwait(false);
  } catch (...) {
  }
}

// Brings paths from metafiles and from the folder listing to one relative, generic notation, so
// that they can be compared as text. Gives nullopt when there is no path or it cannot be made
// relative.
std::optional<std::string> PathKey(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  auto relative = PathResolver::TryRelative(*path);
  if (!relative) return std::nullopt;
  return relative->generic_string();
}

// Files of the kinds the cache itself writes; anything else in its folder is left alone.
bool IsCacheFileName(const std::string& name) {
  const std::string content = DiskCache::ContentFileExtension;
  // The strict size comparison rejects a file named just ".chxx", which has no id in front of the
  // extension.
  return MetaFile::IsMetaFileName(name) ||
         (name.size() > content.size() && name.compare(name.size() - content.size(), content.size(), content) == 0);
}

}  // namespace

// Only the queue rules are set up here: the table is empty, and reads find nothing, until a load
// has run or a write has added an entry.
DiskCache::DiskCache(std::string cacheDirectory, std::int32_t maxItemCount)
    : maxItemCount_(maxItemCount), cacheDirectory_(std::move(cacheDirectory)) {
  ConfigOperationQueue();
}

void DiskCache::ConfigOperationQueue() {
  operationQueue_ = std::make_shared<Queue>();
  operationQueue_->GetRule(OperationType::Read)->Await(std::vector{OperationType::Write, OperationType::Read});
  // Example for one key: with read A running and write B waiting, a new write C cancels B but
  // still waits for A. A write that is already running ends early only where its body looks at the
  // token.
  auto write = operationQueue_->GetRule(OperationType::Write);
  write->Await(std::vector{OperationType::Read});
  write->CancelWaiting(std::vector{OperationType::Write});
  write->CancelRuning(std::vector{OperationType::Write});
}

template <class T>
Task<T> DiskCache::Queued(const std::string& key, OperationType type, CancellationToken token, Body<T> body) {
  // The queued function holds the container, not `this`; the body brings its own reference to the
  // cache. The body is given the queue's token instead of the caller's, so that a cancellation by
  // a newer write reaches it.
  auto container = operationContainer_;
  return operationQueue_->template AddAsync<T>(
      key, type, std::move(token), [container, key, body = std::move(body)](CancellationToken queued) {
        return container->template StartOperationAsync<T>(key, queued, body);
      });
}

// A new GUID for each write means that replacing a key's content never overwrites the file an
// earlier reader may still have open; the old file loses its reference and goes at the next load.
std::string DiskCache::GenerateId() const {
  return Platform::Security::Guid::NewGuid().ToString() + ContentFileExtension;
}

std::shared_ptr<Operation::OperationInfo> DiskCache::GetOperationStatus(const Key& key) const {
  return operationContainer_->GetOperationInfo(key);
}

// ---- loading ----

Task<void> DiskCache::Init() { return Operation::TaskExtension::CompletionTaskAsync(LoadAsync(maxItemCount_)); }

// Unlike Init, the reloads pass a failure of the load on to whoever awaits them.
Task<void> DiskCache::ReloadAsync() { return LoadAsync(maxItemCount_); }

Task<void> DiskCache::ReloadAsync(std::int32_t maxItemCount) {
  maxItemCount_ = maxItemCount;
  return LoadAsync(maxItemCount);
}

// With the default limit of 0 each entry whose access time can be read leaves the table.
Task<void> DiskCache::CleanUpAsync(std::int32_t liveItemCount) { return LoadAsync(liveItemCount); }

Task<void> DiskCache::LoadAsync(std::int32_t limit) {
  // Loads form a line: under the lock each one takes its predecessor's completion task and leaves
  // its own for the successor. The lock is released before the load itself starts, since a
  // coroutine may run on this thread until it first suspends.
  TaskCompletionSource<void> done;
  Task<void> previous;
  {
    std::lock_guard lock(loadMutex_);
    previous = std::exchange(lastLoad_, done.GetTask());
  }
  return LoadCoreAsync(Self(), limit, std::move(previous), std::move(done));
}

Task<void> DiskCache::LoadCoreAsync(std::shared_ptr<DiskCache> self, std::int32_t limit, Task<void> previous,
                                    TaskCompletionSource<void> done) {
  // The first load has no predecessor, and its task is then not valid to await.
  if (previous.IsValid()) co_await Operation::TaskExtension::CompletionTaskAsync(previous).ConfigureAwait(false);
  std::exception_ptr failure;
  try {
    // The pause comes first so that a queued write cannot place a content file, not yet named by
    // the table, while unreferenced files are being deleted. The table must be filled before that
    // deletion, or every cache file would look unreferenced; if filling it throws, the deletion is
    // skipped.
    co_await self->operationQueue_->PauseAsync(false).ConfigureAwait(false);
    co_await self->metaTable_.CreateMetaTable(self->cacheDirectory_).ConfigureAwait(false);
    co_await RemoveUnreferencedFilesAsync(self).ConfigureAwait(false);
    co_await RemoveOldMetaAsync(self, limit).ConfigureAwait(false);
  } catch (...) {
    failure = std::current_exception();
  }
  // Resumed in every case: a failed load must not hold back every later operation.
  self->operationQueue_->Start();
  // Completed with a result even after a failure, because the next load waits only for the end of
  // this one. It must follow Start: the other way round, the next load could pause the queue and
  // have this load's Start resume it in the middle of its work.
  done.TrySetResult();
  if (failure) std::rethrow_exception(failure);
}

// Runs before the trim, so the files of trimmed entries count as referenced and stay.
Task<void> DiskCache::RemoveUnreferencedFilesAsync(std::shared_ptr<DiskCache> self) {
  std::set<std::string> referenced;
  for (const auto& entry : self->metaTable_.GetMetaFiles()) {
    // An entry stands for two files, its metafile and its content file, and both must survive.
    if (auto path = PathKey(entry->FilePath)) referenced.insert(*path);
    if (auto path = PathKey(entry->CachedFilePath)) referenced.insert(*path);
  }
  auto files = co_await VFile::GetFilesAsync(self->cacheDirectory_).ConfigureAwait(false);
  for (const auto& file : files) {
    if (!IsCacheFileName(file->FileName())) continue;
    auto path = PathKey(file->FilePath());
    // A file whose path cannot be made relative cannot be compared with the set, so it is kept.
    if (!path || referenced.contains(*path)) continue;
    try {
      co_await file->DeleteFileAsync().ConfigureAwait(false);
    } catch (...) {
      // Held open or already gone: the next load tries again.
    }
  }
}

Task<void> DiskCache::RemoveOldMetaAsync(std::shared_ptr<DiskCache> self, std::int32_t limit) {
  // A negative limit counts as 0; cast directly, it would become a huge number and nothing would
  // be trimmed.
  const auto kept = static_cast<std::size_t>(std::max(limit, 0));
  auto entries = self->metaTable_.GetMetaFiles();
  if (entries.size() <= kept) co_return;
  std::vector<std::pair<std::chrono::system_clock::time_point, MetaFileTable::Entry>> timed;
  timed.reserve(entries.size());
  for (const auto& entry : entries) {
    // Table entries are never changed in place, so the time goes into a copy.
    auto probe = std::make_shared<MetaFile>(*entry);
    try {
      co_await probe->LoadLastAccessTimeAsync().ConfigureAwait(false);
      timed.emplace_back(probe->CachedFileLastAccsesTime(), entry);
    } catch (...) {
      // Without a time the entry cannot be ranked; it stays.
    }
  }
  std::stable_sort(timed.begin(), timed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  // With 205 entries, a limit of 200 and 3 unreadable times, min(5, 202) removes the 5 oldest.
  // With a limit of 0, min(205, 202) removes 202, and the 3 entries without a time stay although
  // they exceed the limit.
  const std::size_t excess = std::min(entries.size() - kept, timed.size());
  for (std::size_t i = 0; i < excess; ++i) self->metaTable_.Remove(timed[i].second->Key, timed[i].second);
}

// ---- writes ----

Task<void> DiskCache::MoveAsync(std::shared_ptr<DiskCache> self, Key key, File file, CancellationToken token) {
  // Unusable input ends the write quietly instead of failing it. The public methods check only
  // what they need to queue the call, so an empty key or a null file is caught here.
  if (token.IsCancellationRequested() || !file || !key || key->empty()) co_return;
  auto existing = self->metaTable_.GetMetaFile(key);
  // Changed on a copy: on failure the table keeps the entry as it was.
  auto entry = existing ? std::make_shared<MetaFile>(*existing) : std::make_shared<MetaFile>();
  entry->Key = key;
  // The move changes the path in the file object, so the old one is kept, both to detect that the
  // move took place and to undo it.
  const std::string original = file->FilePath();
  // C++ allows no co_await inside a catch block, so the exception is carried out of it and the
  // undo runs afterwards.
  std::exception_ptr failure;
  try {
    // Content goes first and the metafile second: an interruption between them leaves only an
    // unreferenced file, never a metafile that names content not yet there.
    co_await file->MoveFileAsync(VFile::Combine(self->cacheDirectory_, self->GenerateId())).ConfigureAwait(false);
    co_await RecordAccessAsync(file->FilePath()).ConfigureAwait(false);
    // The moved file stays unreferenced; the next load removes it.
    if (token.IsCancellationRequested()) co_return;
    entry->CachedFilePath = file->FilePath();
    entry->SystemId = file->SystemId();
    entry->Type = file->Type();
    entry->OriginSources = file->OriginSources();
    co_await entry->SaveAsync(self->cacheDirectory_).ConfigureAwait(false);
    // Once the metafile is written the entry is on disk, and the table must say the same even
    // when a newer write has cancelled this one meanwhile.
    self->metaTable_.TryAddMetaFile(key, entry);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  // An unchanged path means that the move itself failed and the file is still in its place, with
  // nothing to undo.
  if (file->FilePath() != original) {
    std::exception_ptr undo;
    try {
      co_await file->MoveFileAsync(original).ConfigureAwait(false);
    } catch (...) {
      undo = std::current_exception();
    }
    if (undo) {
      // When the move back fails too, both errors are reported, the undo's first, so that neither
      // hides the other.
      std::vector<std::exception_ptr> errors;
      errors.push_back(undo);
      errors.push_back(failure);
      throw Platform::Runtime::AggregateException("exception canceling transaction", std::move(errors));
    }
  }
  std::rethrow_exception(failure);
}

// A temporary copy of ours that did not end up in the cache is removed.
Task<void> DiskCache::MoveCopyAsync(std::shared_ptr<DiskCache> self, Key key, File copy, CancellationToken token) {
  const std::string temporary = copy->FilePath();
  std::exception_ptr failure;
  try {
    co_await MoveAsync(self, key, copy, token).ConfigureAwait(false);
  } catch (...) {
    failure = std::current_exception();
  }
  // The path is unchanged when MoveAsync returned early, could not move the copy or moved it back.
  // A copy with another path lies in the cache folder and must not be deleted here. The deletion
  // is not awaited, so the outcome of the write does not depend on it.
  if (copy->FilePath() == temporary) copy->TryDeleteFileAsync();
  if (failure) std::rethrow_exception(failure);
}

Task<void> DiskCache::CopyStreamAsync(std::shared_ptr<DiskCache> self, Key key,
                                      std::shared_ptr<Platform::Storage::Stream> stream, CancellationToken token) {
  if (!stream || token.IsCancellationRequested() || !key || key->empty()) co_return;
  // The stream is first copied to a temporary file, so a copy that breaks off never lies in the
  // cache folder under a content name.
  auto copy = co_await TempStream::CopyToTempFileAsync(stream, token).ConfigureAwait(false);
  if (!copy) co_return;
  co_await MoveCopyAsync(self, key, copy, token).ConfigureAwait(false);
}

Task<void> DiskCache::CopyFileAsync(std::shared_ptr<DiskCache> self, Key key, File file, CancellationToken token) {
  if (!file || token.IsCancellationRequested() || !key || key->empty()) co_return;
  auto copy = co_await file->CopyFileAsync(TempStream::GenerateTempFilePath(), token).ConfigureAwait(false);
  // MoveAsync fills the entry from the file object it is given, so the copy must carry the
  // source's three values before it is moved.
  copy->SystemId(file->SystemId());
  copy->Type(file->Type());
  copy->OriginSources(file->OriginSources());
  co_await MoveCopyAsync(self, key, copy, token).ConfigureAwait(false);
}

Task<void> DiskCache::CopyToCacheAsync(Key key, std::shared_ptr<Platform::Storage::Stream> stream,
                                       CancellationToken token) {
  // Checked before queueing because the queue needs the key's value.
  if (!key) return Task<void>::CompletedTask();
  auto self = Self();
  return Queued<void>(*key, OperationType::Write, std::move(token), [self, key, stream](CancellationToken queued) {
    return CopyStreamAsync(self, key, stream, queued);
  });
}

Task<void> DiskCache::CopyToCacheAsync(Key key, File file, CancellationToken token) {
  if (!key) return Task<void>::CompletedTask();
  auto self = Self();
  return Queued<void>(*key, OperationType::Write, std::move(token), [self, key, file](CancellationToken queued) {
    return CopyFileAsync(self, key, file, queued);
  });
}

Task<void> DiskCache::MoveToCacheAsync(Key key, File file, CancellationToken token) {
  if (!key) return Task<void>::CompletedTask();
  auto self = Self();
  return Queued<void>(*key, OperationType::Write, std::move(token), [self, key, file](CancellationToken queued) {
    return MoveAsync(self, key, file, queued);
  });
}

Task<void> DiskCache::SetObjectAsync(const Key& key, File value, CancellationToken token) {
  if (!key) return Task<void>::CompletedTask();
  // Queued as a write of the same key, so it also cancels earlier writes that have not finished.
  if (!value) return DeleteAsync(key);
  return MoveToCacheAsync(key, std::move(value), std::move(token));
}

Task<void> DiskCache::DeleteCoreAsync(std::shared_ptr<DiskCache> self, std::string key, CancellationToken token) {
  if (token.IsCancellationRequested()) co_return;
  auto entry = self->metaTable_.GetMetaFile(key);
  if (!entry) co_return;
  auto deleted = std::make_shared<MetaFile>(*entry);
  // The deletion is recorded on disk before the key leaves the table: if saving throws, the entry
  // stays readable, and once it is saved a later load does not bring the key back. The content
  // file itself stays until a load finds it unreferenced.
  deleted->CachedFilePath = MetaFile::DeletedPath;
  co_await deleted->SaveAsync(self->cacheDirectory_).ConfigureAwait(false);
  self->metaTable_.Remove(key);
}

Task<void> DiskCache::DeleteAsync(Key key) {
  if (!key) return Task<void>::CompletedTask();
  auto self = Self();
  return Queued<void>(*key, OperationType::Write, CancellationToken(), [self, key = *key](CancellationToken queued) {
    return DeleteCoreAsync(self, key, queued);
  });
}

Task<void> DiskCache::UpdateMetaFileCoreAsync(std::shared_ptr<DiskCache> self, Key oldKey, Key newKey, File file) {
  // Thrown inside a coroutine, these errors reach the caller through the task, not from the call
  // itself.
  if (!newKey) throw Platform::Runtime::ArgumentNullException("newKey");
  if (newKey->empty()) throw Platform::Runtime::ArgumentException("The new key is empty.", "newKey");
  if (!file) throw Platform::Runtime::ArgumentNullException("file");
  auto entry = self->metaTable_.GetMetaFile(oldKey);
  if (!entry) {
    co_await self->CopyToCacheAsync(newKey, file, CancellationToken()).ConfigureAwait(false);
    co_return;
  }
  auto renamed = std::make_shared<MetaFile>(*entry);
  renamed->Key = newKey;
  renamed->OriginSources = file->OriginSources();
  co_await renamed->UpdateFile(self->cacheDirectory_).ConfigureAwait(false);
  // The old key is removed before the new one is added; when both are the same, the opposite order
  // would drop the entry just added.
  self->metaTable_.Remove(oldKey);
  self->metaTable_.TryAddMetaFile(newKey, renamed);
  co_await RecordAccessAsync(renamed->CachedFilePath.value_or("")).ConfigureAwait(false);
}

Task<void> DiskCache::UpdateMetaFile(Key oldKey, Key newKey, File file) {
  return UpdateMetaFileCoreAsync(Self(), std::move(oldKey), std::move(newKey), std::move(file));
}

// ---- reads ----

Task<DiskCache::File> DiskCache::ReadAsync(std::shared_ptr<DiskCache> self, std::string key, CancellationToken token) {
  // A cancelled read gives null, just as a missing key does, so the caller cannot tell the two
  // apart.
  if (token.IsCancellationRequested()) co_return nullptr;
  auto entry = self->metaTable_.GetMetaFile(key);
  if (!entry) co_return nullptr;
  auto file = entry->CachedFile();
  // A failure to record the access is swallowed, so the file object is returned even then.
  co_await RecordAccessAsync(file->FilePath()).ConfigureAwait(false);
  co_return file;
}

Task<DiskCache::File> DiskCache::GetObjectAsync(const Key& key, CancellationToken token) {
  if (!key) return Task<File>::FromResult(File{});
  auto self = Self();
  return Queued<File>(*key, OperationType::Read, std::move(token), [self, key = *key](CancellationToken queued) {
    return ReadAsync(self, key, queued);
  });
}

DiskCache::File DiskCache::PeekObject(const Key& key) const {
  auto entry = metaTable_.GetMetaFile(key);
  return entry ? entry->CachedFile() : nullptr;
}

Task<std::vector<std::string>> DiskCache::AllKeysAsync() {
  auto self = Self();
  // Listings go through the queue under a key of their own, so a load in progress holds them back
  // and they do not see a half-filled table. They bypass the operation container.
  return operationQueue_->AddAsync<std::vector<std::string>>(
      std::string(AllKeysOperationKey), OperationType::Read, CancellationToken(),
      [self](CancellationToken) { return Task<std::vector<std::string>>::FromResult(self->metaTable_.GetTableKeys()); });
}

// Reads the table directly, without the queue. Entries without a key are left out, while an entry
// whose field is unset still appears, with nullopt as its value.
DiskCache::TextMap DiskCache::MapOf(const std::function<std::optional<std::string>(const MetaFile&)>& field) const {
  TextMap map;
  for (const auto& entry : metaTable_.GetMetaFiles())
    if (entry->Key) map[*entry->Key] = field(*entry);
  return map;
}

DiskCache::TextMap DiskCache::GetMetaFilesAsync() const {
  return MapOf([](const MetaFile& entry) { return entry.SystemId; });
}

DiskCache::TextMap DiskCache::GetMetaFilesByTypeAsync() const {
  return MapOf([](const MetaFile& entry) { return entry.Type; });
}

DiskCache::TextMap DiskCache::GetMetaFilesByOriginSource() const {
  return MapOf([](const MetaFile& entry) { return entry.OriginSources; });
}

}  // namespace Lumiva::IO
