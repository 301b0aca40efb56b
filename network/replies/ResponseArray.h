#pragma once

#include <memory>
#include <type_traits>

#include "network/replies/Response.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/ObservableCollection.h"

namespace LumivaPro::Network {

// How a list holds an item of type T: reference types by shared pointer, values as they are.
template <class T>
using ItemOf = std::conditional_t<std::is_base_of_v<Platform::Runtime::Object, T>, std::shared_ptr<T>, T>;

// A list reply: the envelope and its items.
template <class T>
class ResponseArray : public Response {
 public:
  using Item = ItemOf<T>;
  using List = std::shared_ptr<Platform::Runtime::ObservableCollection<Item>>;

  const List& response() const { return response_; }
  void response(List value) { SetProperty(response_, std::move(value), "response"); }

  static const Platform::Json::Members<ResponseArray>& JsonMembers() {
    static const auto members = Platform::Json::Members<ResponseArray>(Platform::Json::Policy::MemberName)
                                    .template Base<Response>()
                                    .Property("response", &ResponseArray::response, &ResponseArray::response);
    return members;
  }

 private:
  List response_;
};

}  // namespace LumivaPro::Network
