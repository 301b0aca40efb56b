#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"
#include "shell/ViewModelBase.h"
#include "start/chooser/ChooserItemViewModel.h"
#include "start/chooser/ChooserModel.h"

namespace Lumiva::ViewModels {

// The panel in which the user picks the photos a start tile opens: a menu of photo sources, each
// a page, and the upload of device files. Next turns the shown page's selection into local files
// and sends them to the start screen as "Collection to editor". User-interface thread.
class ImageChooserViewModel : public ViewModelBase {
 public:
  using Page = std::shared_ptr<ChooserItemViewModel>;
  using Entry = std::shared_ptr<ChooserModel>;
  using Menu = Platform::Runtime::ObservableCollection<Entry>;
  using PageFactory = std::function<Page(std::shared_ptr<Services::ICommonServices>)>;

  static constexpr const char* CollectionToEditor = "Collection to editor";

  ImageChooserViewModel(std::shared_ptr<Services::ICommonServices> commonServices, std::int32_t selectedPhotosMinCount,
                        std::int32_t selectedPhotosMaxCount, std::optional<std::string> filter);
  ~ImageChooserViewModel() override;

  // Makes the page of the first entry, the free-to-edit browser in its advanced form; its
  // subsystem registers it at start-up. Until then that entry shows an empty page.
  static void FreeToEditPage(PageFactory factory);

  const std::shared_ptr<Menu>& MenuCollection() const { return menuCollection_; }
  const Entry& SelectedModel() const { return selectedModel_; }
  // Shows `entry`'s page with an empty selection; the same entry again, or none, changes nothing.
  void SelectedModel(Entry entry);
  // The page shown: always the page of SelectedModel.
  const Page& ShownPage() const { return page_; }
  bool IsControlVisible() const { return isControlVisible_; }
  void IsControlVisible(bool value);
  bool IsUploadTextVisible() const { return isUploadTextVisible_; }
  double ItemSize() const { return itemSize_; }
  void ItemSize(double value);
  // The entry of the upload page, outside the menu.
  const Entry& UploadEntry() const { return uploadEntry_; }

  // Shows the upload page, always with an empty selection.
  void SetUploadIsSelected();
  // Hands the selection on as local files. A failure or an empty result is told to the user and
  // keeps the chooser open with Next enabled; the loading indicator goes in every outcome.
  Platform::Threading::Task<void> NextBtnClick();
  // Hides the chooser and resets the shown page.
  void CloseControl();
  // Releases the pages; afterwards the members change nothing. A second call does nothing.
  void Dispose();

 private:
  void ShowPage(const Entry& entry);
  void SetPage(Page page);
  void SetSelectedModelQuietly(Entry entry);
  std::string AnalyticsMenuName() const;

  std::shared_ptr<Menu> menuCollection_;
  Entry selectedModel_;
  Page page_;
  Entry uploadEntry_;
  Entry userPicsEntry_;
  bool userPicsStarted_ = false;
  bool isControlVisible_ = false;
  bool isUploadTextVisible_ = true;
  double itemSize_ = 0;
  bool disposed_ = false;
};

}  // namespace Lumiva::ViewModels
