#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "network/paging/PageAppending.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Dispatcher.h"
#include "platform/threading/ISupportIncrementalLoading.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Network {

// Shows a list that is already in memory page by page: each load the view asks for copies the
// next page of the source into this collection, appended on the dispatcher of the thread that
// asked (the user-interface thread, which owns the list). Create it with std::make_shared.
template <class T>
class IncrementalLoadingLocalCollection : public Platform::Runtime::ObservableCollection<T>,
                                          public Platform::Threading::ISupportIncrementalLoading {
 public:
  using Source = std::shared_ptr<Platform::Runtime::ObservableCollection<T>>;
  using LoadMoreItemsResult = Platform::Threading::LoadMoreItemsResult;

  explicit IncrementalLoadingLocalCollection(Source collection, std::int32_t count = 10)
      : collection_(std::move(collection)), itemsCount_(count) {}

  // Never changed by this list. Replacing it does not restart the paging.
  const Source& Collection() const { return collection_; }
  void Collection(Source value) { collection_ = std::move(value); }
  std::int32_t ItemsCount() const { return itemsCount_; }
  void ItemsCount(std::int32_t value) { itemsCount_ = value; }
  bool HasMoreItems() const override { return hasMoreItems_; }
  void HasMoreItems(bool value) { hasMoreItems_ = value; }

  // Adds the next page, whatever `count` asks for; the number of items added, 0 (and no more
  // items) once a page comes back empty.
  Platform::Threading::Task<LoadMoreItemsResult> LoadMoreItemsAsync(std::uint32_t count) override {
    (void)count;
    return PageAppending::OnListDispatcher<LoadMoreItemsResult>([this](auto dispatcher) {
      // Cutting a page by position costs only the page, so it is done here rather than on the
      // pool, where it would read a source that its owner may be changing.
      std::vector<T> page = GetItems(currentPage_++, itemsCount_);
      if (page.empty()) {
        hasMoreItems_ = false;
        return Platform::Threading::TaskFactory::FromResult(LoadMoreItemsResult{});
      }
      auto added = static_cast<std::uint32_t>(page.size());
      auto self = std::static_pointer_cast<IncrementalLoadingLocalCollection>(this->shared_from_this());
      return Counted(PageAppending::AppendAsync(dispatcher, std::move(self), std::move(page)), added);
    });
  }

  // Page `pageIndex` of `pageSize` items: the source's items from pageSize × pageIndex on, at
  // most pageSize of them; empty past the end.
  std::vector<T> GetItems(std::int32_t pageIndex, std::int32_t pageSize) const {
    std::vector<T> page;
    if (!collection_ || pageSize <= 0 || pageIndex < 0) return page;
    const auto& items = collection_->Items();
    auto offset = static_cast<std::size_t>(pageSize) * static_cast<std::size_t>(pageIndex);
    if (offset >= items.size()) return page;
    auto end = std::min(items.size(), offset + static_cast<std::size_t>(pageSize));
    page.assign(items.begin() + static_cast<std::ptrdiff_t>(offset), items.begin() + static_cast<std::ptrdiff_t>(end));
    return page;
  }

  // The source holds at least `pageSize` items.
  bool LoadNextPage(std::int32_t pageSize) const {
    return collection_ && pageSize >= 0 && collection_->Count() >= static_cast<std::size_t>(pageSize);
  }

 private:

  static Platform::Threading::Task<LoadMoreItemsResult> Counted(Platform::Threading::Task<> appended,
                                                                 std::uint32_t count) {
    co_await appended;
    LoadMoreItemsResult result;
    result.Count = count;
    co_return result;
  }

  Source collection_;
  std::int32_t itemsCount_;
  bool hasMoreItems_ = true;
  std::int32_t currentPage_ = 0;
};

}  // namespace LumivaPro::Network
