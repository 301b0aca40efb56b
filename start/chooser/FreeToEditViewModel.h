#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "catalogues/IncrementalLoadingCollectionV2.h"
#include "editor/workspace/IFreeToEditBrowser.h"
#include "network/records/DepositPhotoContent.h"
#include "network/records/PhotosContentBase.h"
#include "network/records/UnsplashPhotoContent.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"
#include "start/chooser/ChooserItemViewModel.h"
#include "start/chooser/PhotoStreamMerge.h"

namespace Lumiva::ViewModels {

// Browses the photos users may edit freely: two paged stock sources merged into one list. It is
// the chooser's first page, the start screen's strip and a page of the editor's photo explorer.
// User-interface thread; create it with std::make_shared.
class FreeToEditViewModel : public ChooserItemViewModel, public LumivaPro::Explorers::IFreeToEditBrowser {
 public:
  using Photo = std::shared_ptr<LumivaPro::Network::PhotosContentBase>;
  using PhotoList = Platform::Runtime::ObservableCollection<Photo>;
  using UnsplashList = LumivaPro::Catalogues::IncrementalLoadingCollectionV2<LumivaPro::Network::UnsplashPhotoContent>;
  using DepositList = LumivaPro::Catalogues::IncrementalLoadingCollectionV2<LumivaPro::Network::DepositPhotoContent>;
  using Task = Platform::Threading::Task<void>;

  static constexpr std::int32_t PageSize = 30;

  explicit FreeToEditViewModel(std::shared_ptr<Services::ICommonServices> commonServices);
  ~FreeToEditViewModel() override;

  // The merged list the view shows.
  const std::shared_ptr<PhotoList>& Collection() const { return collection_; }
  void Collection(std::shared_ptr<PhotoList> value);
  // Everything each source fetched so far; null before its first request.
  std::shared_ptr<UnsplashList> UnsplashPhotoCollection() const;
  std::shared_ptr<DepositList> DepositPhotoCollection() const;

  // Every assignment of a photo raises PhotoSelected, the same photo again included.
  const Photo& SelectedItem() const { return selectedItem_; }
  void SelectedItem(Photo value);
  const std::string& TextSearchBox() const { return textSearchBox_; }
  void TextSearchBox(std::string value) { SetProperty(textSearchBox_, std::move(value), "TextSearchBox"); }
  bool IsAdvanced() const { return isAdvanced_; }
  void IsAdvanced(bool value) override { SetProperty(isAdvanced_, value, "IsAdvanced"); }
  void VisualState(std::string value) override { ChooserItemViewModel::VisualState(std::move(value)); }
  using ChooserItemViewModel::VisualState;

  // The first page of both sources, merged. It stays loaded only after a load that was online and
  // did not fail; calls while it runs share it.
  Task InitFreeToEditIfNeeded() override;
  // Replace the source's list with a new one for `queryText` and fetch its first page.
  Task UnsplashPhotoRequest(std::string queryText);
  Task DepositPhotosRequest(std::string queryText);
  // The next page of both sources, merged.
  Task LoadMoreItems();
  // The next page of one source.
  Task LoadMoreItems(std::shared_ptr<UnsplashList> collection);
  Task LoadMoreItems(std::shared_ptr<DepositList> collection);
  // Moves the items not moved before into Collection.
  void MixedPhotoCollection();
  // Empties both sources and starts their merge again.
  void ResetPhoto();
  // Both sources for `text`, into a new merged list. It supersedes earlier searches and loads:
  // what they fetch afterwards merges nothing.
  Task Search(std::string text);
  void Reset() override { TextSearchBox(std::string()); }

  Platform::Runtime::Event<std::shared_ptr<LumivaPro::Explorers::PhotoSelectedEventArgs>>& PhotoSelected() override {
    return photoSelected_;
  }

 private:
  template <class T>
  struct Source {
    std::shared_ptr<LumivaPro::Catalogues::IncrementalLoadingCollectionV2<T>> items;
    // Its last fetch brought nothing: its waiting items no longer wait for it.
    bool lastFetchEmpty = false;
    // Its last fetch was answered with a readable page (offline it is not).
    bool lastFetchReplied = false;
  };
  using UnsplashSource = Source<LumivaPro::Network::UnsplashPhotoContent>;
  using DepositSource = Source<LumivaPro::Network::DepositPhotoContent>;

  std::shared_ptr<FreeToEditViewModel> Self();
  std::string UnsplashQuery(const std::string& queryText) const;
  std::optional<std::string> DepositQuery(const std::string& queryText) const;
  Task InitAsync();
  // Both sources' requests for `text`, started together; false when offline (nothing fetched).
  Platform::Threading::Task<bool> RequestBoth(std::string text);
  template <class T>
  Task FetchPage(std::shared_ptr<Source<T>> source);
  // The next page of `collection`, through `current` when it is that source's list.
  template <class T>
  Task FetchPageOf(const std::shared_ptr<Source<T>>& current,
                   std::shared_ptr<LumivaPro::Catalogues::IncrementalLoadingCollectionV2<T>> collection);
  void FetchStarted();
  void FetchEnded();

  std::shared_ptr<PhotoList> collection_;
  std::shared_ptr<UnsplashSource> unsplash_;
  std::shared_ptr<DepositSource> deposit_;
  PhotoStreamMerge merge_;
  Photo selectedItem_;
  std::string textSearchBox_;
  bool isAdvanced_ = false;
  bool loaded_ = false;
  std::optional<Task> initInFlight_;
  // Raised by each search: a search or load that began under an older one merges nothing.
  std::uint64_t generation_ = 0;
  int runningFetches_ = 0;
  Platform::Runtime::Event<std::shared_ptr<LumivaPro::Explorers::PhotoSelectedEventArgs>> photoSelected_;
};

}  // namespace Lumiva::ViewModels
