/*
 * Looks an item up by name in a folder, giving null when the lookup fails for any reason.
 */
#include "foundation/io/StorageExt.h"

namespace Lumiva::IO {

Platform::Threading::Task<StorageExt::Item> StorageExt::TryCatchAsNullGetItemAsync(
    std::shared_ptr<Platform::Storage::StorageFolder> folder, std::string name) {
  try {
    co_return co_await folder->GetItemAsync(name);
  } catch (...) {
    co_return nullptr;
  }
}

}  // namespace Lumiva::IO
