#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/io/VFile.h"
#include "platform/threading/Task.h"
#include "shell/recents/RecentItemType.h"

namespace LumivaPro::Explorers {

// The user's pick of files from the computer, as the explorers and the controls reach it. The
// start screen registers the chooser; with none registered nothing can be picked.
class IFileChooser {
 public:
  using File = std::shared_ptr<Lumiva::IO::VFile>;

  virtual ~IFileChooser() = default;

  // Lets the user pick files of the types `fileTypes` (".png", ...); the picked files come back
  // as copies in the temporary folder whose Type names `kind`, in pick order, none when the user
  // cancels.
  virtual Platform::Threading::Task<std::vector<File>> ChooseFile(std::vector<std::string> fileTypes,
                                                                  Lumiva::AppManager::Recents::RecentItemType kind) = 0;

  // The registered chooser; null before one registered.
  static std::shared_ptr<IFileChooser> Current();
  static void Current(std::shared_ptr<IFileChooser> chooser);
  // The registered chooser's pick, or none, logged, when no chooser is registered.
  static Platform::Threading::Task<std::vector<File>> Pick(std::vector<std::string> fileTypes,
                                                          Lumiva::AppManager::Recents::RecentItemType kind);
};

}  // namespace LumivaPro::Explorers
