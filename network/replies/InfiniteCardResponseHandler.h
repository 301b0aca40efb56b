#pragma once

#include <memory>

#include "network/replies/ResponseArray.h"
#include "network/replies/ResponseHandler.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/ObservableCollection.h"

namespace LumivaPro::Network {

// A page of an endless feed: its items, and the feed's cards beside them. The first card is the
// feed's main card; the others head the list.
template <class T, class TCard>
class InfiniteCardResponse : public ResponseArray<T> {
 public:
  using Card = ItemOf<TCard>;
  using CardList = std::shared_ptr<Platform::Runtime::ObservableCollection<Card>>;

  CardList cards;

  static const Platform::Json::Members<InfiniteCardResponse>& JsonMembers() {
    static const auto members = Platform::Json::Members<InfiniteCardResponse>(Platform::Json::Policy::MemberName)
                                    .template Base<ResponseArray<T>>()
                                    .Field("cards", &InfiniteCardResponse::cards);
    return members;
  }
};

// Reads a page of an endless feed: Error, Response (the items), NextPageUrl and the cards.
template <class T, class TCard>
class InfiniteCardResponseHandler : public ResponseHandlerArray<T, InfiniteCardResponse<T, TCard>> {
  using Base = ResponseHandlerArray<T, InfiniteCardResponse<T, TCard>>;

 public:
  using Base::Base;

  // Null when the reply had no Result or no cards.
  typename InfiniteCardResponse<T, TCard>::CardList Cards() const {
    return this->Result() ? this->Result()->cards : nullptr;
  }
};

}  // namespace LumivaPro::Network
