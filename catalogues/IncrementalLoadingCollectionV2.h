#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "network/paging/PageAppending.h"
#include "network/paging/PagingRequestController.h"
#include "network/replies/ReplyReading.h"
#include "network/replies/ResponseArray.h"
#include "network/replies/ResponseHandler.h"
#include "network/accounts/Tandem.h"
#include "platform/net/NetworkInformation.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/AsyncSemaphore.h"
#include "platform/threading/ISupportIncrementalLoading.h"
#include "platform/threading/SemaphorePermit.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Catalogues {

// The list behind a paged backend list: each load the view asks for fetches one page on the pool
// (the first by offset, every later one from the previous reply's next-page link) and appends it
// on the user-interface thread. Create it with std::make_shared.
template <class T>
class IncrementalLoadingCollectionV2 : public Platform::Runtime::ObservableCollection<Network::ItemOf<T>>,
                                       public Platform::Threading::ISupportIncrementalLoading {
 public:
  using Item = Network::ItemOf<T>;
  using LoadMoreItemsResult = Platform::Threading::LoadMoreItemsResult;

  explicit IncrementalLoadingCollectionV2(std::shared_ptr<Network::PagingRequestController> controller,
                                          std::int32_t pageSize = 30)
      : controller_(std::move(controller)), pageSize_(pageSize) {
    if (!controller_) throw Platform::Runtime::ArgumentNullException("controller");
  }

  // For a busy indicator; both run on the user-interface thread, EndLoading after every load
  // that StartLoading began, whatever its outcome.
  std::function<void()> StartLoading;
  std::function<void()> EndLoading;

  bool HasMoreItems() const override {
    std::lock_guard lock(mutex_);
    return !replied_ || hasNextPage_;
  }

  // One page, whatever `count` asks for; the number of items appended.
  Platform::Threading::Task<LoadMoreItemsResult> LoadMoreItemsAsync(std::uint32_t count) override {
    (void)count;
    return Network::PageAppending::OnListDispatcher<LoadMoreItemsResult>([this](auto dispatcher) {
      if (StartLoading) StartLoading();
      auto [before, turn] = TakeTurn();
      return LoadAsync(Self(), std::move(dispatcher), std::move(before), std::move(turn));
    });
  }

  // Fetches the next page without appending it; none offline or for an unreadable reply. It
  // advances the same page counter as the loads.
  Platform::Threading::Task<std::optional<std::vector<Item>>> GetPagedItems() {
    auto [before, turn] = TakeTurn();
    return FetchAsync(Self(), Interface::NotAsked, std::move(before), std::move(turn));
  }

 private:
  using Page = std::optional<std::vector<Item>>;

  std::shared_ptr<IncrementalLoadingCollectionV2> Self() {
    return std::static_pointer_cast<IncrementalLoadingCollectionV2>(this->shared_from_this());
  }

  // Fetches of one list run one after another, in the order they were asked for: the view's loads
  // and a view model's direct fetches may overlap, and each must read the next-page link the one
  // before it stored. A load keeps its turn until its page is appended, so pages append in order.
  using Turn = std::shared_ptr<Platform::Threading::SemaphorePermit>;
  // The wait for this turn, and the turn, given back when the last holder lets it go.
  std::pair<Platform::Threading::Task<void>, Turn> TakeTurn() {
    auto waiting = turns_->WaitAsync();
    return {std::move(waiting), std::make_shared<Platform::Threading::SemaphorePermit>(turns_)};
  }

  static Platform::Threading::Task<LoadMoreItemsResult> LoadAsync(
      std::shared_ptr<IncrementalLoadingCollectionV2> self, std::shared_ptr<Platform::Threading::Dispatcher> dispatcher,
      Platform::Threading::Task<void> before, Turn turn) {
    // A local, not the parameter: it goes when the load ends, not when its task does.
    const Turn held = std::move(turn);
    auto fetch = Platform::Threading::TaskFactory::Run(
        [self, before] { return FetchAsync(self, Interface::Needed, before, nullptr); });
    // Waiting through WhenAny never throws, so the outcome is read below with no await inside a
    // try block.
    std::vector<Platform::Threading::Task<Page>> pending;
    pending.push_back(fetch);
    auto settled = Platform::Threading::TaskFactory::WhenAny(std::move(pending));
    co_await settled.ConfigureAwait(false);
    Page page;
    std::exception_ptr failure;
    try {
      page = fetch.Result();
    } catch (...) {
      failure = std::current_exception();
    }
    std::vector<Item> items = page ? std::move(*page) : std::vector<Item>{};
    LoadMoreItemsResult result;
    result.Count = static_cast<std::uint32_t>(items.size());
    std::function<void()> end = [self] {
      if (self->EndLoading) self->EndLoading();
    };
    co_await Network::PageAppending::AppendAsync(dispatcher, self, std::move(items), std::move(end))
        .ConfigureAwait(false);
    if (failure) std::rethrow_exception(failure);
    co_return result;
  }

  // The view's loads ask for a network interface first: without one there is nothing to ask, and
  // the list may ask again once there is.
  enum class Interface { Needed, NotAsked };

  // Waits for `before`; ends `turn`, when given, on every way out.
  static Platform::Threading::Task<Page> FetchAsync(std::shared_ptr<IncrementalLoadingCollectionV2> self,
                                                   Interface interface, Platform::Threading::Task<void> before,
                                                   Turn turn) {
    const Turn held = std::move(turn);
    if (before) {
      std::vector<Platform::Threading::Task<void>> waiting;
      waiting.push_back(before);
      co_await Platform::Threading::TaskFactory::WhenAny(std::move(waiting)).ConfigureAwait(false);
    }
    if (interface == Interface::Needed && !Platform::Net::NetworkInformation::IsNetworkAvailable()) co_return std::nullopt;
    if (!co_await Network::Tandem::IsInternet().ConfigureAwait(false)) co_return std::nullopt;
    auto& controller = *self->controller_;
    std::int32_t page;
    {
      std::lock_guard lock(self->mutex_);
      page = self->currentPage_++;
    }
    controller.PageSize(self->pageSize_);
    controller.OffsetValue(page * self->pageSize_);
    Platform::Threading::CancellationToken none;
    auto response = co_await controller.DoRequestAsync(none).ConfigureAwait(false);
    auto stream = co_await Network::ReplyReading::BodyAsync(response).ConfigureAwait(false);
    Network::ResponseHandlerArray<T> handler(*response, stream);
    auto next = Network::ReplyReading::NextPageLink(handler.NextPageUrl());
    {
      std::lock_guard lock(self->mutex_);
      self->replied_ = true;
      self->hasNextPage_ = next.has_value();
    }
    if (next) controller.OnGoingUrl(std::move(next));
    auto list = handler.Response();
    if (!list) co_return std::nullopt;
    co_return std::vector<Item>(list->begin(), list->end());
  }

  const std::shared_ptr<Network::PagingRequestController> controller_;
  const std::int32_t pageSize_;
  mutable std::mutex mutex_;
  std::int32_t currentPage_ = 0;
  bool replied_ = false;
  bool hasNextPage_ = false;
  const std::shared_ptr<Platform::Threading::AsyncSemaphore> turns_ =
      std::make_shared<Platform::Threading::AsyncSemaphore>(1, 1);
};

}  // namespace LumivaPro::Catalogues
