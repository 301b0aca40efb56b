#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/storage/StorageFolder.h"
#include "platform/threading/Task.h"

namespace Lumiva::IO {

// Looks an item up in a folder without an error for a missing one.
class StorageExt {
 public:
  using Item = std::shared_ptr<Platform::Storage::StorageItem>;
  using Lookup = std::function<Platform::Threading::Task<Item>(std::shared_ptr<Platform::Storage::StorageFolder>,
                                                               std::string)>;

  // The folder's own lookup, which gives null for a missing item.
  static inline const Lookup TryGetItemAsyncFunc = [](std::shared_ptr<Platform::Storage::StorageFolder> folder,
                                                      std::string name) { return folder->TryGetItemAsync(std::move(name)); };

  static Platform::Threading::Task<Item> TryGetItemAsync(std::shared_ptr<Platform::Storage::StorageFolder> folder,
                                                         std::string name) {
    return TryGetItemAsyncFunc(std::move(folder), std::move(name));
  }
  // Null for any failure of the folder's GetItemAsync.
  static Platform::Threading::Task<Item> TryCatchAsNullGetItemAsync(
      std::shared_ptr<Platform::Storage::StorageFolder> folder, std::string name);
};

}  // namespace Lumiva::IO
