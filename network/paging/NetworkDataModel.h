#pragma once

#include <memory>
#include <optional>

#include "network/paging/BaseNetworkDataModel.h"
#include "network/paging/IPagingRequestController.h"
#include "network/replies/ReplyReading.h"
#include "network/replies/ResponseHandler.h"

namespace LumivaPro::Network {

// A network list read from the backend's list replies through its controller. It pages when a
// reply links the next page, or, without links, when its controller pages by offset.
template <class T>
class NetworkDataModel : public BaseNetworkDataModel<T> {
 public:
  using Base = BaseNetworkDataModel<T>;
  using typename Base::Reply;
  using typename Base::Task;

  const std::shared_ptr<IRequestController>& Controller() const { return controller_; }
  void Controller(std::shared_ptr<IRequestController> value) { controller_ = std::move(value); }
  const std::optional<Platform::Net::Uri>& NextPageUrl() const { return nextPageUrl_; }

  bool IsPaging() const override { return nextPageUrl_.has_value() || Paging() != nullptr; }

  // The next page: from the last reply's link, else at the next offset.
  Task LoadNextPageAsync() override {
    if (!IsPaging() || this->States()->PagingEnded()) return Task::CompletedTask();
    if (!nextPageUrl_) {
      if (auto paging = Paging()) paging->OffsetValue(paging->OffsetValue() + paging->PageSize());
    }
    return this->LoadAsync();
  }

 protected:
  bool CanRequest() const override { return controller_ != nullptr; }

  bool CanLoadNextPage(const Reply& reply) override {
    if (auto next = ReplyReading::NextPageLink(reply.NextPageUrl)) {
      nextPageUrl_ = next;
      controller_->OnGoingUrl(std::move(next));
      return true;
    }
    return Paging() != nullptr && !reply.Items.empty();
  }

  // Back to the first address, and the first offset.
  void PrepareRefresh() override {
    nextPageUrl_.reset();
    if (!controller_) return;
    controller_->ResetOnGoingUrl();
    if (auto paging = Paging()) paging->OffsetValue(0);
  }

  Platform::Threading::Task<Reply> RequestPage(Platform::Threading::CancellationToken token) override {
    return Read(controller_, token);
  }

 private:
  std::shared_ptr<IPagingRequestController> Paging() const {
    return std::dynamic_pointer_cast<IPagingRequestController>(controller_);
  }

  static Platform::Threading::Task<Reply> Read(std::shared_ptr<IRequestController> controller,
                                               Platform::Threading::CancellationToken token) {
    auto response = co_await controller->DoRequestAsync(token);
    auto stream = co_await ReplyReading::BodyAsync(response, token);
    ResponseHandlerArray<T> handler(*response, stream);
    Reply reply;
    reply.Error = handler.Error();
    if (auto list = handler.Response()) reply.Items = list->Items();
    reply.NextPageUrl = handler.NextPageUrl();
    co_return reply;
  }

  std::shared_ptr<IRequestController> controller_;
  std::optional<Platform::Net::Uri> nextPageUrl_;
};

}  // namespace LumivaPro::Network
