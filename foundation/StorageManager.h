#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "foundation/io/DiskCache.h"
#include "foundation/io/VFileJson.h"
#include "foundation/operation/TaskExtension.h"
#include "platform/json/Json.h"
#include "platform/runtime/Object.h"
#include "platform/storage/MemoryStream.h"
#include "platform/threading/Task.h"

namespace AppModel::StorageManagers {

// Typed values kept as JSON files in a disk cache of their own. The cache is not loaded from
// disk, so values written in an earlier run are not found. Writes run one after another, each
// starting once the one before it has ended, whatever its outcome. Create with std::make_shared.
template <class T>
class StorageManager : public Platform::Runtime::Object {
 public:
  using DiskCacheType = Lumiva::IO::DiskCache;
  template <class R>
  using Task = Platform::Threading::Task<R>;

  static constexpr std::int32_t MaxItemCount = 200;

  explicit StorageManager(std::string directory)
      : diskCache_(std::make_shared<DiskCacheType>(std::move(directory), MaxItemCount)) {}

  const std::shared_ptr<DiskCacheType>& DiskCache() const { return diskCache_; }

  // A value that cannot be written as JSON fails the task and stores nothing.
  Task<void> SetValue(std::string key, T data) {
    Platform::Threading::TaskCompletionSource<bool> done;
    std::optional<Platform::Threading::TaskCompletionSource<bool>> previous;
    {
      std::lock_guard lock(mutex_);
      previous = std::exchange(taskCompletionSource_, done);
    }
    return SetValueCoreAsync(Self(), std::move(key), std::move(data), std::move(previous), std::move(done));
  }

  // The stored value, or the default of T; a stored file that is not valid JSON fails the task.
  // It does not wait for a pending write.
  Task<T> GetValue(std::string key) { return GetValueCoreAsync(diskCache_, std::move(key)); }

  Task<bool> ContainsKey(std::string key) { return ContainsKeyCoreAsync(diskCache_, std::move(key)); }

  Task<void> RemoveAsync(std::string key) { return diskCache_->DeleteAsync(std::move(key)); }

 private:
  std::shared_ptr<StorageManager> Self() { return std::static_pointer_cast<StorageManager>(shared_from_this()); }

  static Task<void> SetValueCoreAsync(std::shared_ptr<StorageManager> self, std::string key, T data,
                                      std::optional<Platform::Threading::TaskCompletionSource<bool>> previous,
                                      Platform::Threading::TaskCompletionSource<bool> done) {
    if (previous) co_await Lumiva::Operation::TaskExtension::CompletionTaskAsync(previous->GetTask());
    std::exception_ptr failure;
    try {
      auto stream = std::make_shared<Platform::Storage::MemoryStream>();
      stream->Write(std::string_view(Platform::Json::Serialize(data)));
      stream->Seek(0);
      co_await self->diskCache_->CopyToCacheAsync(key, stream, Platform::Threading::CancellationToken());
      stream->Close();
    } catch (...) {
      failure = std::current_exception();
    }
    // Completed in every case: a failed write must not hold back the writes after it.
    done.TrySetResult(failure == nullptr);
    if (failure) std::rethrow_exception(failure);
  }

  static Task<T> GetValueCoreAsync(std::shared_ptr<DiskCacheType> cache, std::string key) {
    auto file = co_await cache->GetObjectAsync(key, Platform::Threading::CancellationToken());
    if (!file) co_return T{};
    auto stream = co_await file->OpenAsRandomStreamAsync(Lumiva::IO::FileMode::Open, Lumiva::IO::FileAccess::Read);
    if (!stream) co_return T{};
    auto value = Platform::Json::Deserialize<T>(Lumiva::IO::VFileJson::ReadText(stream));
    co_return value ? std::move(*value) : T{};
  }

  static Task<bool> ContainsKeyCoreAsync(std::shared_ptr<DiskCacheType> cache, std::string key) {
    auto file = co_await cache->GetObjectAsync(key, Platform::Threading::CancellationToken());
    co_return file != nullptr;
  }

  const std::shared_ptr<DiskCacheType> diskCache_;
  std::mutex mutex_;
  // The pending write; absent before the first.
  std::optional<Platform::Threading::TaskCompletionSource<bool>> taskCompletionSource_;
};

}  // namespace AppModel::StorageManagers
