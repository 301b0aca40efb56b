/*
 * Fills a list with the signed-in user's public photos. InitUserPics publishes the list first and
 * then starts LoadFirstPage, which appends to that same list, so views are bound before photos
 * arrive. The shared counter loads_ connects them: InitUserPics and Dispose raise it, and a load
 * adds its photos only while the count is still the one it was given.
 */
#include "start/chooser/UserPicsViewModel.h"

#include <utility>

#include "catalogues/IncrementalLoadingCollectionV2.h"
#include "network/accounts/Tandem.h"
#include "network/accounts/User.h"
#include "network/requests/LumivaRequestConnection.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/LogManager.h"
#include "start/preferences/PreferenceTexts.h"

namespace Lumiva::ViewModels {

using LumivaPro::Network::LumivaRequestConnection;
using PhotoList = LumivaPro::Catalogues::IncrementalLoadingCollectionV2<LumivaPro::Network::Photo>;

UserPicsViewModel::UserPicsViewModel(std::shared_ptr<Services::ICommonServices> commonServices, bool isImageChooser)
    : ChooserItemViewModel(std::move(commonServices)), categoryName_(PreferenceText("win_my_profile", "My Profile")) {
  // Called during construction, so this class's own InitUserPics runs even if a derived class
  // overrides it.
  if (isImageChooser) InitUserPics();
}

void UserPicsViewModel::Collection(std::shared_ptr<Photos> value) {
  if (value == collection_) return;
  collection_ = std::move(value);
  NotifyPropertyChanged("Collection");
}

void UserPicsViewModel::InitUserPics() {
  const auto user = LumivaPro::Network::Tandem::Current() ? LumivaPro::Network::Tandem::Current()->User() : nullptr;
  const auto userId = user ? user->Id() : std::nullopt;
  // Raised before the user check, so a call that finds nobody signed in also cancels an older
  // load. If load 1 is still waiting when a second call makes the count 2, load 1 sees 2 against
  // its 1 and adds nothing.
  const std::uint64_t load = ++*loads_;
  if (!userId || userId->empty()) {
    // Nobody to ask about: an empty list that never pages.
    Collection(std::make_shared<Photos>());
    return;
  }
  auto controller = std::make_shared<LumivaPro::Network::PagingRequestController>(&LumivaRequestConnection::GetUserPublicPics);
  controller->RequestProperties(
      std::make_shared<LumivaPro::Network::RequestPropertyMap>(LumivaPro::Network::RequestPropertyMap{{"id", *userId}}));
  controller->PageSizeKey = LumivaRequestConnection::LumivaPhotoPageSizeKey;
  controller->OffsetKey = LumivaRequestConnection::LumivaPhotoOffsetKey;
  controller->PageSize(PageSize);
  Collection(std::make_shared<PhotoList>(std::move(controller), PageSize));
  firstPage_ = LoadFirstPage(collection_, loads_, load);
}

Platform::Threading::Task<void> UserPicsViewModel::LoadFirstPage(std::shared_ptr<Photos> photos,
                                                                  std::shared_ptr<const std::uint64_t> loads,
                                                                  std::uint64_t load) {
  // Only the paging list can fetch; for a plain list the cast gives null and there is nothing to
  // load.
  auto list = std::dynamic_pointer_cast<PhotoList>(photos);
  if (!list) co_return;
  std::optional<std::vector<std::shared_ptr<LumivaPro::Network::Photo>>> first;
  try {
    auto fetching = list->GetPagedItems();
    first = co_await fetching;
  } catch (...) {
    // The exception stops here and leaves first empty, so the check below ends the load with the
    // list unchanged.
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
  // A disposed page, or one loaded again meanwhile, keeps what it shows now.
  if (!first || *loads != load) co_return;
  for (auto& photo : *first) list->Add(std::move(photo));
}

void UserPicsViewModel::Dispose() {
  ChooserItemViewModel::Dispose();
  // Must be raised as well as clearing the list, or a load finishing later would fill it again.
  // The load shares the counter, so it can still compare after the page is gone.
  ++*loads_;
  if (collection_) collection_->Clear();
}

}  // namespace Lumiva::ViewModels

PLATFORM_TYPE(Lumiva::ViewModels::UserPicsViewModel) {
  using M = Lumiva::ViewModels::UserPicsViewModel;
  type.Base<Lumiva::ViewModels::ChooserItemViewModel>();
  type.Property("Collection", &M::Collection);
  type.Property("CategoryName", &M::CategoryName);
}
