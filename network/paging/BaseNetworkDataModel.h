#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "network/accounts/ModelStates.h"
#include "network/forms/RelayCommand.h"
#include "network/replies/ResponseArray.h"
#include "platform/net/NetworkInformation.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Network {

// A network list with loading and error states for its placeholders and a reload command.
// Create it with std::make_shared, then call Initialize.
template <class T>
class BaseNetworkDataModel : public Platform::Runtime::ObservableCollection<ItemOf<T>> {
 public:
  using Item = ItemOf<T>;
  using Task = Platform::Threading::Task<>;

  // Called after a page was added, after a reply arrived and after a reply failed.
  std::function<void()> ItemsLoaded;
  std::function<void()> NetworkOccurred;
  std::function<void()> NetworkErrorOccurred;

  const std::shared_ptr<ModelStates>& States() const { return states_; }
  const std::shared_ptr<RelayCommand>& ReloadCommand() const { return reloadCommand_; }

  // Makes the states and the reload command, then starts the first load when the list wants one.
  void Initialize() {
    states_ = std::make_shared<ModelStates>();
    std::weak_ptr<BaseNetworkDataModel> weak = Self();
    reloadCommand_ = std::make_shared<RelayCommand>(
        [weak] {
          if (auto self = weak.lock()) self->Reload();
        },
        [weak] {
          auto self = weak.lock();
          return self && self->CanReload();
        });
    if (LoadOnInitialize()) LoadAsync();
  }

  // A load; while one runs, that one.
  Task LoadAsync(bool refreshing = false) {
    if (running_.IsValid() && !running_.IsCompleted()) return running_;
    running_ = Load(Self(), refreshing);
    return running_;
  }

  // Loads the first page again in place of the list's items.
  Task RefreshAsync() {
    PrepareRefresh();
    return LoadAsync(true);
  }

  // Loads again after a failure, when the shown error and the device's internet access agree.
  void Reload() {
    if (errorReported_ != Platform::Net::NetworkInformation::IsInternetAvailable()) return;
    errorReported_ = false;
    LoadAsync();
  }

  // The base list has a single page.
  virtual Task LoadNextPageAsync() { return Task::CompletedTask(); }
  // Whether the list pages at all.
  virtual bool IsPaging() const { return false; }

 protected:
  // One reply: its items, or its failure.
  struct Reply {
    std::vector<Item> Items;
    std::exception_ptr Error;
    std::optional<std::string> NextPageUrl;
  };

  virtual bool LoadOnInitialize() const { return true; }
  virtual bool CanReload() const { return true; }
  virtual bool CanRequest() const { return true; }
  // Whether a page follows `reply`; may steer the list to it.
  virtual bool CanLoadNextPage(const Reply&) { return false; }
  virtual void PrepareRefresh() {}
  virtual Platform::Threading::Task<Reply> RequestPage(Platform::Threading::CancellationToken token) = 0;

  std::shared_ptr<BaseNetworkDataModel> Self() {
    return std::static_pointer_cast<BaseNetworkDataModel>(this->shared_from_this());
  }

 private:
  // Records that define equality (photos by id) are compared by it, others by identity.
  bool Holds(const Item& item) const {
    if constexpr (std::is_base_of_v<Platform::Runtime::Object, T> && std::equality_comparable<T>) {
      return std::any_of(this->begin(), this->end(), [&](const Item& held) { return held == item || (held && item && *held == *item); });
    } else {
      return this->Contains(item);
    }
  }

  static void Raise(const std::function<void()>& action) {
    if (action) action();
  }

  static Task Load(std::shared_ptr<BaseNetworkDataModel> self, bool refreshing) {
    self->reloadCommand_->RaiseCanExecuteChanged();
    if (!self->CanRequest()) co_return;
    auto& states = *self->states_;
    if (!refreshing) {
      states.IsLoading(true);
      ++self->loadingCount_;
    }
    states.NetworkErrorVisibility(Platform::UI::Visibility::Collapsed);
    states.RefreshVisibility(Platform::UI::Visibility::Collapsed);
    Reply reply = co_await Request(self);
    if (refreshing) self->Clear();
    if (reply.Error) {
      Raise(self->NetworkErrorOccurred);
      self->errorReported_ = true;
      states.RefreshVisibility(Platform::UI::Visibility::Visible);
      states.NetworkErrorVisibility(Platform::UI::Visibility::Visible);
    } else {
      Raise(self->NetworkOccurred);
      for (const auto& item : reply.Items) {
        if (!self->Holds(item)) self->Add(item);
      }
      states.PagingEnded(!self->CanLoadNextPage(reply));
      Raise(self->ItemsLoaded);
    }
    states.ItemCount(static_cast<std::int32_t>(self->Count()));
    states.IsLoading(false);
    if (!refreshing) --self->loadingCount_;
  }

  // A failure to send counts as a failed reply, so the loading state always ends.
  static Platform::Threading::Task<Reply> Request(std::shared_ptr<BaseNetworkDataModel> self) {
    try {
      co_return co_await self->RequestPage(self->cancellation_.Token());
    } catch (...) {
      Reply failed;
      failed.Error = std::current_exception();
      co_return failed;
    }
  }

  std::shared_ptr<ModelStates> states_;
  std::shared_ptr<RelayCommand> reloadCommand_;
  Task running_;
  bool errorReported_ = false;
  int loadingCount_ = 0;
  Platform::Threading::CancellationTokenSource cancellation_;
};

}  // namespace LumivaPro::Network
