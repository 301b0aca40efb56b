#pragma once

#include <cstdint>
#include <memory>

#include "network/paging/IncrementalLoadingCollection.h"
#include "network/replies/InfiniteCardResponseHandler.h"

namespace LumivaPro::Network {

// Pages an endless feed: the items go into the list, and each reply's cards replace the main
// card and add to the header cards. Create it with std::make_shared.
template <class T, class TCard>
class InfiniteDataModelLoader : public IncrementalLoadingCollection<T> {
 public:
  using Base = IncrementalLoadingCollection<T>;
  using typename Base::Page;
  using typename Base::ResponsePtr;
  using Card = ItemOf<TCard>;
  using CardList = std::shared_ptr<Platform::Runtime::ObservableCollection<Card>>;

  explicit InfiniteDataModelLoader(std::shared_ptr<IPagingRequestController> controller, std::int32_t itemsPerPage = 30)
      : Base(std::move(controller), itemsPerPage),
        headerCards_(std::make_shared<Platform::Runtime::ObservableCollection<Card>>()) {}

  const CardList& HeaderCards() const { return headerCards_; }
  const Card& MainCardInfo() const { return mainCardInfo_; }
  void MainCardInfo(Card value) { mainCardInfo_ = std::move(value); }

 protected:
  Platform::Threading::Task<Page> GetResponse(ResponsePtr response) override {
    return Read(std::static_pointer_cast<InfiniteDataModelLoader>(this->shared_from_this()), std::move(response));
  }

 private:
  static Platform::Threading::Task<Page> Read(std::shared_ptr<InfiniteDataModelLoader> self, ResponsePtr response) {
    auto stream = co_await ReplyReading::BodyAsync(response);
    InfiniteCardResponseHandler<T, TCard> handler(*response, stream);
    // A reply without cards leaves the feed's cards as they are.
    if (auto cards = handler.Cards(); cards && !cards->Empty()) {
      self->mainCardInfo_ = (*cards)[0];
      for (std::size_t i = 1; i < cards->Count(); ++i) self->headerCards_->Add((*cards)[i]);
    }
    co_return Base::PageOf(handler);
  }

  CardList headerCards_;
  Card mainCardInfo_{};
};

}  // namespace LumivaPro::Network
