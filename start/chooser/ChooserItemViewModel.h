#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/io/VFile.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/runtime/Value.h"
#include "platform/threading/Task.h"
#include "shell/ViewModelBase.h"
#include "start/GeneralDownloader.h"

namespace Lumiva::ViewModels {

// The base of every page of the image chooser: the page's selection, the photo-count limits that
// enable the chooser's Next, and the conversion of a selection into local image files.
class ChooserItemViewModel : public ViewModelBase {
 public:
  using ItemList = Platform::Runtime::ObservableCollection<Platform::Runtime::Value>;
  using File = std::shared_ptr<IO::VFile>;
  using FileList = Platform::Runtime::ObservableCollection<File>;

  explicit ChooserItemViewModel(std::shared_ptr<Services::ICommonServices> commonServices);
  ~ChooserItemViewModel() override;

  const std::string& VisualState() const { return visualState_; }
  void VisualState(std::string value) { SetProperty(visualState_, std::move(value), "VisualState"); }
  std::int32_t FixedCount() const { return fixedCount_; }
  void FixedCount(std::int32_t value) { SetProperty(fixedCount_, value, "FixedCount"); }
  std::int32_t MinFixedCount() const { return minFixedCount_; }
  void MinFixedCount(std::int32_t value) { SetProperty(minFixedCount_, value, "MinFixedCount"); }
  const std::optional<std::string>& Filter() const { return filter_; }
  void Filter(std::optional<std::string> value) { SetProperty(filter_, std::move(value), "Filter"); }
  double ItemSize() const { return itemSize_; }
  void ItemSize(double value) { SetProperty(itemSize_, value, "ItemSize"); }
  bool IsEnable() const { return isEnable_; }
  void IsEnable(bool value) { SetProperty(isEnable_, value, "IsEnable"); }
  const std::shared_ptr<ItemList>& SelectedCollection() const { return selectedCollection_; }
  // A collection of boxed values cannot be compared by content; every new one notifies.
  void SelectedCollection(std::shared_ptr<ItemList> value) {
    if (value == selectedCollection_) return;
    selectedCollection_ = std::move(value);
    NotifyPropertyChanged("SelectedCollection");
  }
  bool IsLoading() const { return isLoading_; }
  void IsLoading(bool value) { SetProperty(isLoading_, value, "IsLoading"); }

  // Replaces the selection with `items` in their order; Next is enabled while the count lies
  // within MinFixedCount..FixedCount. Null raises the argument error "collection".
  void AddToCollection(const std::shared_ptr<const ItemList>& items);
  void AddToCollection(const std::vector<Platform::Runtime::Value>& items);

  // Local files for `items`, in their order: a device file as it is (kind Photo), a photo record
  // downloaded from its PhotoUrl, a text downloaded from itself, one after another. Every item's
  // kind is checked before the first download: anything else raises an argument error naming it.
  Platform::Threading::Task<std::shared_ptr<FileList>> GetVFile(std::vector<Platform::Runtime::Value> items);
  // Downloads one photo through the shared resource downloader (its cache first). Only http and
  // https addresses are fetched; anything else raises an argument error, so a "file:" address
  // never reads a local file.
  static Platform::Threading::Task<File> GetPhotoFile(std::string url);
  static Platform::Threading::Task<File> GetPhotoFile(std::string url,
                                                      std::shared_ptr<AppManager::GeneralDownloader> downloader);

  // The downloader GetVFile uses; the shared resource downloader unless another is set.
  void PhotoDownloader(std::shared_ptr<AppManager::GeneralDownloader> downloader) {
    photoDownloader_ = std::move(downloader);
  }

  // Clears the selection.
  virtual void Dispose();
  virtual void Reset() {}

 private:
  std::string visualState_ = "VisualState2";
  std::int32_t fixedCount_ = 1;
  std::int32_t minFixedCount_ = 1;
  std::optional<std::string> filter_;
  double itemSize_ = 123;
  bool isEnable_ = false;
  std::shared_ptr<ItemList> selectedCollection_;
  bool isLoading_ = false;
  std::shared_ptr<AppManager::GeneralDownloader> photoDownloader_;
};

}  // namespace Lumiva::ViewModels
