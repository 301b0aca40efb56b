#pragma once

#include <memory>

#include "editor/workspace/IFileChooser.h"
#include "start/chooser/ChooserItemViewModel.h"

namespace Lumiva::ViewModels {

// The chooser's upload page: the image files picked on the device, each pick adding to the
// earlier ones until the page is reset.
class ComputerUploadsViewModel : public ChooserItemViewModel {
 public:
  explicit ComputerUploadsViewModel(std::shared_ptr<Services::ICommonServices> commonServices);

  const std::shared_ptr<FileList>& Collection() const { return collection_; }

  // Lets the user pick images and appends the copies to Collection.
  Platform::Threading::Task<void> UploadFromComputer();

  // The picker the page uses; the device picker unless another is set.
  void FileChooser(std::shared_ptr<LumivaPro::Explorers::IFileChooser> chooser) { chooser_ = std::move(chooser); }

  void Dispose() override;
  void Reset() override;

 private:
  std::shared_ptr<FileList> collection_ = std::make_shared<FileList>();
  std::shared_ptr<LumivaPro::Explorers::IFileChooser> chooser_;
};

}  // namespace Lumiva::ViewModels
