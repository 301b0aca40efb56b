/*
 * Declares a control that takes its recents list from outside, makes its own default model and
 * exposes its two list parts. State passes through dependency properties, while the private
 * members track the one list being watched and the last loaded state.
 */
#pragma once

#include <memory>

#include "catalogues/explorers/UserStickersViewModel.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/lists/ListViewBase.h"
#include "shell/recents/RecentItemData.h"

namespace LumivaPro::Views::ElementExplorers {

// The user's sticker collections below a row of recent stickers. It loads its model when it is
// shown and lets the sections go when it is removed; the recents row hides while its list is
// empty.
class UserStickersView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Lumiva::ViewModels::ItemsExplorers::UserStickersViewModel;
  using Recents =
      std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<Lumiva::AppManager::Recents::RecentItemData>>>;

  ~UserStickersView() override;
  // Use this instead of the constructor: the parts stay null without it, and watching a list needs
  // a view owned by a shared_ptr.
  static std::shared_ptr<UserStickersView> Create();

  // Kept in the dependency property alone; no member mirrors it.
  Platform::Runtime::Value SelectedItem() const;
  void SelectedItem(Platform::Runtime::Value value);
  static const Platform::UI::DependencyProperty& SelectedItemProperty();
  Recents RecentItems() const;
  void RecentItems(Recents value);
  static const Platform::UI::DependencyProperty& RecentItemsProperty();
  // Replacing the model also replaces the DataContext.
  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  // Null until Create has loaded the markup.
  const std::shared_ptr<Platform::UI::ListView>& RecentListView() const noexcept { return recentListView_; }
  const std::shared_ptr<Platform::UI::ListView>& UserItemsList() const noexcept { return userItemsList_; }

 protected:
  // Acts only when the state differs from loaded_.
  void OnLoadedStateChanged(bool loaded) override;

 private:
  // Moves the subscription from the watched list to the current one.
  void OnRecentItemsChanged();
  void UpdateRecentsVisibility();
  Platform::Threading::FireAndForget InitModel(std::shared_ptr<ViewModel_t> model);

  std::shared_ptr<Platform::UI::ListView> recentListView_;
  std::shared_ptr<Platform::UI::ListView> userItemsList_;
  // The list recentsToken_ belongs to, held weakly so that the view does not prolong its life.
  std::weak_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<Lumiva::AppManager::Recents::RecentItemData>>>
      watchedRecents_;
  // Meaningful only while watchedRecents_ still refers to a list.
  Platform::Runtime::EventToken recentsToken_{};
  // Starts false, so an unload reported before the first load does nothing here.
  bool loaded_ = false;
};

}  // namespace LumivaPro::Views::ElementExplorers
