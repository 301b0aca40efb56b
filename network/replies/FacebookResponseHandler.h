/*
 * Stores one page of a list for callers that read it through the list-handler interface. It parses
 * nothing and catches nothing: whoever fills it sets items, failure and next link one by one.
 */
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "network/oauth/FacebookGraph.h"
#include "network/replies/IResponseHandler.h"

namespace LumivaPro::Network {

// A graph list reply, filled in by its reader.
template <class T>
class FacebookResponseHandler : public IResponseHandlerArray<T> {
 public:
  using List = typename ResponseArray<T>::List;

  // Null even after a successful read; the items come from Response and a failure from Error.
  std::shared_ptr<Platform::Runtime::Object> GetResult() const override { return nullptr; }
  std::exception_ptr Error() const override { return error_; }
  void Error(std::exception_ptr value) { error_ = std::move(value); }
  List Response() const override { return response_; }
  void Response(List value) { response_ = std::move(value); }
  std::optional<std::string> NextPageUrl() const override { return nextPageUrl_; }
  void NextPageUrl(std::optional<std::string> value) { nextPageUrl_ = std::move(value); }

  // Nothing here copies a link from this into nextPageUrl_, so each must be set separately.
  std::shared_ptr<Network::Paging> Paging;

 private:
  std::exception_ptr error_;
  List response_;
  std::optional<std::string> nextPageUrl_;
};

}  // namespace LumivaPro::Network
