#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/workspace/IFileChooser.h"
#include "platform/storage/StorageFile.h"

namespace Lumiva::AppManager {

// The device file picker: the picked files are copied into the temporary folder, and pictures
// above the 4K pixel area are reduced to it, so nothing later reads or rewrites the user's own
// files.
class ChoosePicFromGallery final : public LumivaPro::Explorers::IFileChooser {
 public:
  using StorageFiles = std::vector<std::shared_ptr<Platform::Storage::StorageFile>>;

  // The copies in pick order; none when the user cancels or the pick fails. The loading indicator
  // shows until the copies are made.
  Platform::Threading::Task<std::vector<File>> ChooseFile(std::vector<std::string> fileTypes,
                                                          Recents::RecentItemType kind) override;

  // Copies `storageFiles` into temporary files whose Type names `kind`, in order. An empty file or
  // any failure gives none: the copies made so far are deleted and the failure logged once.
  static Platform::Threading::Task<std::optional<std::vector<File>>> GetVFiles(StorageFiles storageFiles,
                                                                              Recents::RecentItemType kind);
};

}  // namespace Lumiva::AppManager
