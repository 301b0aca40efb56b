/*
 * Shows the recent photos and adds new ones, both through the recents list that
 * IRecentItems::Current returns. GetRecents reads into a fresh collection and hands it to the
 * private setter, which tells bound views. AddRecents is static and touches no page, so a loaded
 * page keeps its collection until GetRecents runs again.
 */
#include "start/chooser/RecentsViewModel.h"

#include <utility>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/recents/IRecentItems.h"
#include "start/preferences/PreferenceTexts.h"

namespace Lumiva::ViewModels {

RecentsViewModel::RecentsViewModel(std::shared_ptr<Services::ICommonServices> commonServices)
    : ChooserItemViewModel(std::move(commonServices)), categoryName_(PreferenceText("win_recents", "Recents")) {}

void RecentsViewModel::RecentlyUsedItems(std::shared_ptr<RecentItems> value) {
  if (value == recentlyUsedItems_) return;
  recentlyUsedItems_ = std::move(value);
  NotifyPropertyChanged("RecentlyUsedItems");
}

Platform::Threading::Task<void> RecentsViewModel::GetRecents() {
  // Keeps the page alive while the read is on its way; the page must therefore be owned by a
  // shared_ptr.
  auto self = std::static_pointer_cast<RecentsViewModel>(shared_from_this());
  auto recents = AppManager::Recents::IRecentItems::Current();
  if (!recents) throw Platform::Runtime::ArgumentNullException("collection");
  auto reading = recents->GetRecent(AppManager::Recents::RecentItemType::Photo);
  auto items = co_await reading;
  self->RecentlyUsedItems(std::make_shared<RecentItems>(std::move(items)));
}

Platform::Threading::Task<void> RecentsViewModel::AddRecents(std::vector<File> files) {
  auto recents = AppManager::Recents::IRecentItems::Current();
  if (!recents) co_return;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Each file is awaited before the next starts, so a failure leaves the earlier files added and
    // skips the rest.
    auto adding = recents->AddToRecent(files[i], nullptr);
    co_await adding;
  }
}

void RecentsViewModel::Dispose() {
  ChooserItemViewModel::Dispose();
  // Null until the first GetRecents has finished.
  if (recentlyUsedItems_) recentlyUsedItems_->Clear();
}

}  // namespace Lumiva::ViewModels

PLATFORM_TYPE(Lumiva::ViewModels::RecentsViewModel) {
  using M = Lumiva::ViewModels::RecentsViewModel;
  type.Base<Lumiva::ViewModels::ChooserItemViewModel>();
  type.Property("RecentlyUsedItems", &M::RecentlyUsedItems);
  type.Property("CategoryName", &M::CategoryName);
}
