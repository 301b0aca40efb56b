#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/workspace/IChooserPage.h"
#include "network/records/Photo.h"
#include "start/chooser/ChooserItemViewModel.h"

namespace Lumiva::ViewModels {

// The signed-in user's public photos, paged from the backend.
class UserPicsViewModel : public ChooserItemViewModel, public LumivaPro::Explorers::IChooserPage {
 public:
  using Photos = Platform::Runtime::ObservableCollection<std::shared_ptr<LumivaPro::Network::Photo>>;
  static constexpr std::int32_t PageSize = 30;

  // A page inside the chooser (`isImageChooser`) starts loading at once.
  UserPicsViewModel(std::shared_ptr<Services::ICommonServices> commonServices, bool isImageChooser);

  // A paging list while someone is signed in; an empty plain list otherwise, which asks nothing.
  const std::shared_ptr<Photos>& Collection() const { return collection_; }
  const std::string& CategoryName() const { return categoryName_; }

  using ChooserItemViewModel::VisualState;
  void VisualState(std::string value) override { ChooserItemViewModel::VisualState(std::move(value)); }
  LumivaPro::Explorers::ChooserPageKind Kind() const override { return LumivaPro::Explorers::ChooserPageKind::UserPics; }
  Platform::Threading::Task<void> GetRecents() override { co_return; }
  // Starts loading the first page and returns at once.
  void InitUserPics() override;
  // The load of the first page that InitUserPics started; complete when there is none. It never
  // fails: a failure is logged.
  const Platform::Threading::Task<void>& FirstPage() const { return firstPage_; }

  void Dispose() override;

 private:
  // Holds only the list and the load count, so that a page still being made can start it.
  static Platform::Threading::Task<void> LoadFirstPage(std::shared_ptr<Photos> list,
                                                       std::shared_ptr<const std::uint64_t> loads, std::uint64_t load);
  void Collection(std::shared_ptr<Photos> value);

  std::shared_ptr<Photos> collection_;
  std::string categoryName_;
  std::shared_ptr<std::uint64_t> loads_ = std::make_shared<std::uint64_t>(0);
  Platform::Threading::Task<void> firstPage_ = Platform::Threading::Task<>::CompletedTask();
};

}  // namespace Lumiva::ViewModels
