/*
 * Runs the photo picker: it builds a page for each menu entry and an upload page outside the menu,
 * shows one at a time, and turns the selection into files for the editor. Setting SelectedModel
 * goes through ShowPage to SetPage, which keeps the shown page in step with the selected entry.
 * NextBtnClick asks that page for files and sends them on as a message. After Dispose, a flag
 * makes the public operations return early, including a Next that was still waiting for its files.
 */
#include "start/chooser/ImageChooserViewModel.h"

#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "analytics/Common/EventBuilder.h"
#include "analytics/Common/KeyConstants.h"
#include "editor/document/LoadingScope.h"
#include "editor/workspace/MessageHelper.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/LogManager.h"
#include "start/chooser/ComputerUploadsViewModel.h"
#include "start/chooser/DefaultChooserViewModel.h"
#include "start/chooser/ImageURLViewModel.h"
#include "start/chooser/UserCollectionViewModel.h"
#include "start/chooser/UserPicsViewModel.h"

namespace Lumiva::ViewModels {

namespace {

// Shared by all choosers and read in their constructor, so a factory registered later affects only
// choosers made after it.
Platform::Runtime::GlobalSlot<ImageChooserViewModel::PageFactory> freeToEditPageFactory;

constexpr const char* kImagesKey = "gen_images";
constexpr const char* kImagesEnglish = "Images";

// Without an item the event carries the menu name alone, as when a page is shown; with one it also
// names the action, such as "next".
void LogChooserAction(std::optional<std::string> item, std::string menuName) {
  using LumivaPro::Analytics::Common::EventBuilder;
  auto parameters = item ? EventBuilder::Instance()->ChooserActionPC(std::move(item), std::move(menuName))
                         : EventBuilder::Instance()->ChooserActionPC(std::move(menuName));
  LumivaPro::Managers::LogManager::LogEvent(
      std::string(LumivaPro::Analytics::Common::KeyConstants::ChooserActionPC), std::move(parameters));
}

}  // namespace

void ImageChooserViewModel::FreeToEditPage(PageFactory factory) { freeToEditPageFactory.Set(std::move(factory)); }

ImageChooserViewModel::ImageChooserViewModel(std::shared_ptr<Services::ICommonServices> commonServices,
                                             std::int32_t selectedPhotosMinCount, std::int32_t selectedPhotosMaxCount,
                                             std::optional<std::string> filter)
    : ViewModelBase(std::move(commonServices)) {
  // Gives a page the chooser's filter and photo limits and returns it, so it can be passed
  // straight to its entry. The page must not be null.
  auto setUp = [&](const Page& page) {
    page->Filter(filter);
    page->FixedCount(selectedPhotosMaxCount);
    page->MinFixedCount(selectedPhotosMinCount);
    return page;
  };
  auto menu = std::make_shared<Menu>();

  const auto factory = freeToEditPageFactory.Get();
  Page freeToEdit = factory ? factory(CommonServices()) : nullptr;
  // Covers both a missing factory and one that returns null, since the lines below use the page
  // unchecked.
  if (!freeToEdit) freeToEdit = std::make_shared<DefaultChooserViewModel>(CommonServices());
  freeToEdit->VisualState("VisualState2");
  menu->Add(std::make_shared<ChooserModel>(kImagesKey, kImagesEnglish, setUp(freeToEdit)));

  // The user's photos load when the entry is first shown, not for every chooser made.
  auto userPics = std::make_shared<UserPicsViewModel>(CommonServices(), false);
  userPics->VisualState("ChooserMode");
  // Kept as a member besides its place in the menu, so that ShowPage can recognise the entry by
  // pointer.
  userPicsEntry_ = std::make_shared<ChooserModel>("win_my_profile", "My Profile", setUp(userPics));
  menu->Add(userPicsEntry_);

  auto collections = std::make_shared<UserCollectionViewModel>(CommonServices());
  collections->SetVisibility(true);
  collections->VisualState("ChooserMode");
  menu->Add(std::make_shared<ChooserModel>("win_my_collections", "My Collections", setUp(collections)));

  menu->Add(std::make_shared<ChooserModel>("win_link", "Link ( URL)",
                                           setUp(std::make_shared<ImageURLViewModel>(CommonServices()))));
  menuCollection_ = std::move(menu);

  uploadEntry_ =
      std::make_shared<ChooserModel>("", "", setUp(std::make_shared<ComputerUploadsViewModel>(CommonServices())));
}

ImageChooserViewModel::~ImageChooserViewModel() = default;

void ImageChooserViewModel::SelectedModel(Entry entry) {
  if (disposed_ || !entry || entry == selectedModel_) return;
  selectedModel_ = entry;
  // Listeners here still see the previous page; a changed page is announced afterwards by SetPage.
  NotifyPropertyChanged("SelectedModel");
  ShowPage(entry);
}

void ImageChooserViewModel::ShowPage(const Entry& entry) {
  const Page& page = entry->Page();
  // The upload text is hidden only while the link page is shown.
  SetProperty(isUploadTextVisible_, !std::dynamic_pointer_cast<ImageURLViewModel>(page), "IsUploadTextVisible");
  if (page != page_) {
    SetPage(page);
    // ItemSize reaches only the page shown at the time, so a page coming into view is given the
    // latest size here. Zero means no size was set yet.
    if (page && itemSize_ > 0) page->ItemSize(itemSize_);
  }
  if (page) {
    // A page starts with nothing selected, so Next is disabled. This also runs when the page
    // itself did not change, as when upload is chosen twice in a row.
    page->IsEnable(false);
    page->SelectedCollection(std::make_shared<Lumiva::ViewModels::ChooserItemViewModel::ItemList>());
  }
  if (entry == userPicsEntry_ && !userPicsStarted_) {
    // Set once and never cleared, so returning to the entry does not start the user's photos
    // again.
    userPicsStarted_ = true;
    if (auto userPics = std::dynamic_pointer_cast<UserPicsViewModel>(page)) userPics->InitUserPics();
  }
  LogChooserAction(std::nullopt, entry->EnglishName());
}

void ImageChooserViewModel::SetPage(Page page) {
  if (page == page_) return;
  page_ = std::move(page);
  NotifyPropertyChanged("ChooserItemViewModel");
}

// Changes the selection without showing a page or logging, and unlike SelectedModel it accepts
// null.
void ImageChooserViewModel::SetSelectedModelQuietly(Entry entry) {
  if (entry == selectedModel_) return;
  selectedModel_ = std::move(entry);
  NotifyPropertyChanged("SelectedModel");
}

void ImageChooserViewModel::IsControlVisible(bool value) {
  if (disposed_) return;
  SetProperty(isControlVisible_, value, "IsControlVisible");
}

void ImageChooserViewModel::ItemSize(double value) {
  if (disposed_ || value == itemSize_) return;
  itemSize_ = value;
  NotifyPropertyChanged("ItemSize");
  if (page_) page_->ItemSize(value);
}

std::string ImageChooserViewModel::AnalyticsMenuName() const {
  // With nothing selected, the name of the first menu entry is used.
  return selectedModel_ ? selectedModel_->EnglishName() : std::string(kImagesEnglish);
}

void ImageChooserViewModel::SetUploadIsSelected() {
  if (disposed_) return;
  // Logged before the selection changes, so it names the entry the user came from.
  LogChooserAction(std::string("upload"), AnalyticsMenuName());
  // SelectedModel ignores the entry already selected. Clearing it first lets a repeated upload
  // choice reach ShowPage and empty the selection again.
  SetSelectedModelQuietly(nullptr);
  SelectedModel(uploadEntry_);
}

Platform::Threading::Task<void> ImageChooserViewModel::NextBtnClick() {
  if (disposed_ || !page_) co_return;
  auto self = std::static_pointer_cast<ImageChooserViewModel>(shared_from_this());
  // The user may switch pages during the wait, so the page that began the work is kept and is the
  // one enabled again on failure.
  auto page = page_;
  page->IsEnable(false);
  // Optional, so that the indicator can end before the message or error is shown; its destructor
  // covers any other way out.
  std::optional<LumivaPro::Editor::LoadingScope> loading;
  loading.emplace();
  const auto selection = page->SelectedCollection();
  if (!selection) {
    loading.reset();
    page->IsEnable(true);
    throw Platform::Runtime::ArgumentNullException("collection");
  }
  // The fetch works on its own copy, so later changes to the selection do not affect it.
  std::vector<Platform::Runtime::Value> items = selection->Items();
  std::shared_ptr<Lumiva::ViewModels::ChooserItemViewModel::FileList> files;
  std::exception_ptr failure;
  try {
    auto fetching = page->GetVFile(std::move(items));
    files = co_await fetching;
  } catch (...) {
    // Stored, not handled here, so that ending the indicator and checking for disposal come first
    // on success and failure alike.
    failure = std::current_exception();
  }
  loading.reset();
  // A chooser disposed during the wait drops both files and error without telling the user.
  if (self->disposed_) co_return;
  if (!failure && files && !files->Empty()) {
    self->MessageService()->Send<ImageChooserViewModel, Lumiva::ViewModels::ChooserItemViewModel::FileList>(
        self, CollectionToEditor, files);
    self->IsControlVisible(false);
    LogChooserAction(std::string("next"), self->AnalyticsMenuName());
    co_return;
  }
  page->IsEnable(true);
  // An empty result becomes an error of its own, so both cases are reported by the one call below.
  if (!failure)
    failure = std::make_exception_ptr(Platform::Runtime::InvalidOperationException("No photo was chosen to open."));
  LumivaPro::Editor::MessageHelper::ShowError(failure);
}

void ImageChooserViewModel::CloseControl() {
  if (disposed_) return;
  IsControlVisible(false);
  // Only the shown page is reset; the selected entry and the other pages stay as they are.
  if (page_) page_->Reset();
}

void ImageChooserViewModel::Dispose() {
  if (disposed_) return;
  if (page_) page_->Dispose();
  uploadEntry_.reset();
  userPicsEntry_.reset();
  menuCollection_.reset();
  NotifyPropertyChanged("MenuCollection");
  // The quiet setter is needed here because SelectedModel returns at once for null.
  SetSelectedModelQuietly(nullptr);
  SetPage(nullptr);
  disposed_ = true;
}

}  // namespace Lumiva::ViewModels

PLATFORM_TYPE(Lumiva::ViewModels::ImageChooserViewModel) {
  using M = Lumiva::ViewModels::ImageChooserViewModel;
  type.Base<Lumiva::ViewModelBase>();
  type.Property("MenuCollection", &M::MenuCollection);
  type.Property("SelectedModel", &M::SelectedModel, &M::SelectedModel);
  // Registered under the name SetPage announces, so the two strings must stay the same. It has no
  // setter: the page changes only through the selected entry or Dispose.
  type.Property("ChooserItemViewModel", &M::ShownPage);
  type.Property("IsControlVisible", &M::IsControlVisible, &M::IsControlVisible);
  type.Property("IsUploadTextVisible", &M::IsUploadTextVisible);
  type.Property("ItemSize", &M::ItemSize, &M::ItemSize);
}
