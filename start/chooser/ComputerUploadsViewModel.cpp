/*
 * Collects image files picked on the device into one list that grows with each pick and is emptied
 * by Reset or Dispose.
 */
#include "start/chooser/ComputerUploadsViewModel.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/TypeBuilder.h"
#include "start/chooser/ChoosePicFromGallery.h"

namespace Lumiva::ViewModels {

ComputerUploadsViewModel::ComputerUploadsViewModel(std::shared_ptr<Services::ICommonServices> commonServices)
    : ChooserItemViewModel(std::move(commonServices)), chooser_(std::make_shared<AppManager::ChoosePicFromGallery>()) {}

Platform::Threading::Task<void> ComputerUploadsViewModel::UploadFromComputer() {
  // The local copies keep the picker and the list alive across the wait. Nothing after the wait
  // touches the page, so it may be gone by then, and setting another picker does not disturb a
  // running pick.
  auto chooser = chooser_;
  auto collection = collection_;
  auto picking = chooser->ChooseFile({".jpeg", ".jpg", ".png", ".bmp"}, AppManager::Recents::RecentItemType::Photo);
  auto files = co_await picking;
  for (auto& file : files) collection->Add(std::move(file));
}

void ComputerUploadsViewModel::Dispose() {
  ChooserItemViewModel::Dispose();
  collection_->Clear();
}

void ComputerUploadsViewModel::Reset() { collection_->Clear(); }

}  // namespace Lumiva::ViewModels

PLATFORM_TYPE(Lumiva::ViewModels::ComputerUploadsViewModel) {
  using M = Lumiva::ViewModels::ComputerUploadsViewModel;
  type.Base<Lumiva::ViewModels::ChooserItemViewModel>();
  type.Property("Collection", &M::Collection);
}
