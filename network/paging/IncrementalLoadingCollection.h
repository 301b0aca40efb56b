#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/paging/IPagingRequestController.h"
#include "network/paging/PageAppending.h"
#include "network/replies/ReplyReading.h"
#include "network/replies/ResponseHandler.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Dispatcher.h"
#include "platform/threading/ISupportIncrementalLoading.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Network {

// A network list that a view fills page by page through a paging request controller: the first
// page by offset, every later one from the reply's next-page link. Derived loaders read the
// replies. Create it with std::make_shared.
template <class T>
class IncrementalLoadingCollection : public Platform::Runtime::ObservableCollection<ItemOf<T>>,
                                     public Platform::Threading::ISupportIncrementalLoading {
 public:
  using Item = ItemOf<T>;
  using LoadMoreItemsResult = Platform::Threading::LoadMoreItemsResult;
  using ResponsePtr = std::shared_ptr<Platform::Net::HttpResponseMessage>;

  // One reply's items (none when it had no list) and next-page link.
  struct Page {
    std::optional<std::vector<Item>> Items;
    std::optional<std::string> NextPageUrl;
  };

  explicit IncrementalLoadingCollection(std::shared_ptr<IPagingRequestController> controller,
                                        std::int32_t itemsPerPage = 30)
      : controller_(std::move(controller)), itemsPerPage_(itemsPerPage) {
    if (!controller_) throw Platform::Runtime::ArgumentNullException("controller");
  }

  bool HasMoreItems() const override { return hasMoreItems_; }
  void HasMoreItems(bool value) { hasMoreItems_ = value; }
  const std::optional<Platform::Net::Uri>& NextPageUrl() const { return nextPageUrl_; }
  // The controller of the request in progress.
  const std::shared_ptr<IRequestController>& Controller() const { return current_; }
  // Declared for listeners; the list itself does not raise it.
  Platform::Runtime::Event<> OnItemsLoaded;

  // Fetches the next page, whatever `count` asks for, and adds its items on the list's dispatcher;
  // 0, and no more items, for a reply without items.
  Platform::Threading::Task<LoadMoreItemsResult> LoadMoreItemsAsync(std::uint32_t count) override {
    (void)count;
    return PageAppending::OnListDispatcher<LoadMoreItemsResult>([this](auto dispatcher) {
      auto self = std::static_pointer_cast<IncrementalLoadingCollection>(this->shared_from_this());
      return LoadAsync(std::move(self), std::move(dispatcher), currentPage_++);
    });
  }

 protected:
  // Reads one reply.
  virtual Platform::Threading::Task<Page> GetResponse(ResponsePtr response) = 0;

  // The page that a list reply's reader read.
  template <class Handler>
  static Page PageOf(const Handler& handler) {
    Page page;
    if (auto list = handler.Response()) page.Items = list->Items();
    page.NextPageUrl = handler.NextPageUrl();
    return page;
  }

 private:
  using Self = IncrementalLoadingCollection;

  static Platform::Threading::Task<LoadMoreItemsResult> LoadAsync(
      std::shared_ptr<Self> self, std::shared_ptr<Platform::Threading::Dispatcher> dispatcher, std::int32_t page) {
    auto& controller = self->controller_;
    controller->OffsetValue(self->itemsPerPage_ * page);
    self->current_ = controller;
    Platform::Threading::CancellationToken none;
    auto response = co_await controller->DoRequestAsync(none);
    Page reply = co_await self->GetResponse(response);
    if (auto next = ReplyReading::NextPageLink(reply.NextPageUrl)) {
      self->nextPageUrl_ = next;
      controller->OnGoingUrl(std::move(next));
    }
    LoadMoreItemsResult result;
    if (!reply.Items || reply.Items->empty()) {
      self->hasMoreItems_ = false;
      co_return result;
    }
    result.Count = static_cast<std::uint32_t>(reply.Items->size());
    co_await PageAppending::AppendAsync(dispatcher, std::move(self), std::move(*reply.Items));
    co_return result;
  }

  std::shared_ptr<IPagingRequestController> controller_;
  std::int32_t itemsPerPage_;
  std::int32_t currentPage_ = 0;
  std::optional<Platform::Net::Uri> nextPageUrl_;
  std::shared_ptr<IRequestController> current_;
  bool hasMoreItems_ = true;
};

// Reads each page as a list reply of the backend.
template <class T>
class DataModelLoader : public IncrementalLoadingCollection<T> {
 public:
  using Base = IncrementalLoadingCollection<T>;
  using typename Base::Page;
  using typename Base::ResponsePtr;
  using Base::Base;

 protected:
  Platform::Threading::Task<Page> GetResponse(ResponsePtr response) override { return Read(std::move(response)); }

 private:
  static Platform::Threading::Task<Page> Read(ResponsePtr response) {
    auto stream = co_await ReplyReading::BodyAsync(response);
    ResponseHandlerArray<T> handler(*response, stream);
    co_return Base::PageOf(handler);
  }
};

}  // namespace LumivaPro::Network
