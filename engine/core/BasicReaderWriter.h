#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/storage/StorageFolder.h"
#include "platform/threading/Task.h"

namespace Inkora {

// Reads whole files of one folder (the package's engine folder, as a rule) into byte arrays. It
// keeps nothing between reads, so several may run at once.
class BasicReaderWriter final : public Platform::Runtime::Object {
 public:
  // Fails with EngineException (E_FAIL) for a folder without a path, ArgumentNullException for none.
  explicit BasicReaderWriter(std::shared_ptr<Platform::Storage::StorageFolder> folder);

  const std::string& FolderPath() const noexcept { return path_; }

  // The file's whole content. A name may be a relative path inside the folder but never leaves
  // it; a missing file or a failed read faults the task.
  Platform::Threading::Task<std::vector<std::uint8_t>> ReadDataAsync(std::string fileName) const;

 private:
  std::shared_ptr<Platform::Storage::StorageFolder> folder_;
  std::string path_;
};

}  // namespace Inkora
