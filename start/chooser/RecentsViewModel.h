#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/workspace/IChooserPage.h"
#include "shell/recents/RecentItemData.h"
#include "start/chooser/ChooserItemViewModel.h"

namespace Lumiva::ViewModels {

// The photos used recently, for the editor's photo explorer.
class RecentsViewModel : public ChooserItemViewModel, public LumivaPro::Explorers::IChooserPage {
 public:
  using RecentItems = Platform::Runtime::ObservableCollection<std::shared_ptr<AppManager::Recents::RecentItemData>>;

  explicit RecentsViewModel(std::shared_ptr<Services::ICommonServices> commonServices);

  const std::shared_ptr<RecentItems>& RecentlyUsedItems() const { return recentlyUsedItems_; }
  const std::string& CategoryName() const { return categoryName_; }

  // Reads the recent photos, newest first. No recents list raises the argument error "collection".
  Platform::Threading::Task<void> GetRecents() override;
  // Adds `files` to the recents, one after another.
  static Platform::Threading::Task<void> AddRecents(std::vector<File> files);

  using ChooserItemViewModel::VisualState;
  void VisualState(std::string value) override { ChooserItemViewModel::VisualState(std::move(value)); }
  LumivaPro::Explorers::ChooserPageKind Kind() const override { return LumivaPro::Explorers::ChooserPageKind::Recents; }
  void InitUserPics() override {}

  void Dispose() override;

 private:
  void RecentlyUsedItems(std::shared_ptr<RecentItems> value);

  std::shared_ptr<RecentItems> recentlyUsedItems_;
  std::string categoryName_;
};

}  // namespace Lumiva::ViewModels
