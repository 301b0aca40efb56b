#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/workspace/IChooserPage.h"
#include "network/records/Photo.h"
#include "network/records/UserCollectionItem.h"
#include "start/chooser/ChooserItemViewModel.h"

namespace Lumiva::ViewModels {

// The signed-in user's collections, then the photos of the one opened.
class UserCollectionViewModel : public ChooserItemViewModel, public LumivaPro::Explorers::IChooserPage {
 public:
  using Collections = Platform::Runtime::ObservableCollection<std::shared_ptr<LumivaPro::Network::UserCollectionItem>>;
  using Photos = Platform::Runtime::ObservableCollection<std::shared_ptr<LumivaPro::Network::Photo>>;
  static constexpr std::int32_t PageSize = 30;
  // The cell size in the editor's photo explorer, whatever the chooser's grid says.
  static constexpr double EditorCollectionItemSize = 264;

  explicit UserCollectionViewModel(std::shared_ptr<Services::ICommonServices> commonServices);

  const std::shared_ptr<Collections>& Collection() const { return collection_; }
  const std::shared_ptr<Photos>& PhotoCollection() const { return photoCollection_; }
  const std::string& Title() const { return title_; }
  void Title(std::string value) { SetProperty(title_, std::move(value), "Title"); }
  bool IsCollectionVisible() const { return isCollectionVisible_; }
  void IsCollectionVisible(bool value) { SetProperty(isCollectionVisible_, value, "IsCollectionVisible"); }
  bool IsItemVisible() const { return isItemVisible_; }
  void IsItemVisible(bool value) { SetProperty(isItemVisible_, value, "IsItemVisible"); }
  double CollectionItemSize() const;

  // The list of the user's collections; its pages come as the list view asks for them.
  void InitUserCollection();
  // The list of one collection's photos, and its title.
  void InitCollectionItems(std::string id, std::string title);
  // Shows the collections (true) or the opened collection's photos (false).
  void SetVisibility(bool isVisible);

  using ChooserItemViewModel::VisualState;
  void VisualState(std::string value) override { ChooserItemViewModel::VisualState(std::move(value)); }
  LumivaPro::Explorers::ChooserPageKind Kind() const override {
    return LumivaPro::Explorers::ChooserPageKind::UserCollection;
  }
  Platform::Threading::Task<void> GetRecents() override { co_return; }
  void InitUserPics() override {}

  void Dispose() override;

 private:
  void Collection(std::shared_ptr<Collections> value);
  void PhotoCollection(std::shared_ptr<Photos> value);

  std::shared_ptr<Collections> collection_;
  std::shared_ptr<Photos> photoCollection_;
  std::string title_;
  bool isCollectionVisible_ = true;
  bool isItemVisible_ = false;
};

}  // namespace Lumiva::ViewModels
