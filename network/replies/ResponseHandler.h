#pragma once

#include <exception>
#include <memory>
#include <string>
#include <type_traits>

#include "network/replies/IResponseHandler.h"
#include "network/replies/ReplyReading.h"
#include "platform/json/Json.h"
#include "platform/net/HttpResponseMessage.h"
#include "platform/runtime/Object.h"
#include "platform/storage/Stream.h"

namespace LumivaPro::Network {

// Reads a reply body into a record of type T and never raises: a failure is logged and kept in
// Error instead. An empty body or a JSON null is no failure; Result then stays null.
template <class T>
class ResponseHandler : public virtual IResponseHandler {
  static_assert(std::is_base_of_v<Platform::Runtime::Object, T> && Platform::Json::Record<T>,
                "replies are read into records held by reference");

 public:
  // Reads the whole stream, then closes it.
  explicit ResponseHandler(const std::shared_ptr<Platform::Storage::Stream>& stream) { Read(stream); }
  // Reads the body first, then checks the status: a status outside 200 to 299 becomes Error in
  // place of any failure of the body, and Result keeps what the body gave.
  ResponseHandler(const Platform::Net::HttpResponseMessage& response,
                  const std::shared_ptr<Platform::Storage::Stream>& stream) {
    Read(stream);
    if (auto failure = ReplyReading::StatusFailure(response)) {
      ReplyReading::Log(failure);
      error_ = failure;
    }
  }

  const std::shared_ptr<T>& Result() const { return result_; }
  std::shared_ptr<Platform::Runtime::Object> GetResult() const override { return result_; }
  std::exception_ptr Error() const override { return error_; }
  virtual bool LumivaApi() const { return true; }

 private:
  void Read(const std::shared_ptr<Platform::Storage::Stream>& stream) {
    try {
      result_ = Platform::Json::Deserialize<std::shared_ptr<T>>(ReplyReading::ReadAll(stream)).value_or(nullptr);
    } catch (...) {
      result_ = nullptr;
      error_ = ReplyReading::Describe(std::current_exception(), Platform::Runtime::DemangledName(typeid(T)));
      ReplyReading::Log(error_);
    }
  }

  std::shared_ptr<T> result_;
  std::exception_ptr error_;
};

// Reads list replies: the items and the link to the next page. `Record` is the reply's record,
// a ResponseArray of T or a reply derived from one.
template <class T, class Record = ResponseArray<T>>
class ResponseHandlerArray : public ResponseHandler<Record>, public IResponseHandlerArray<T> {
  static_assert(std::is_base_of_v<ResponseArray<T>, Record>, "list replies derive from ResponseArray");
  using Base = ResponseHandler<Record>;

 public:
  using Base::Base;

  std::shared_ptr<Platform::Runtime::Object> GetResult() const override { return Base::GetResult(); }
  std::exception_ptr Error() const override { return Base::Error(); }

  // Null when there is no Result.
  typename ResponseArray<T>::List Response() const override {
    return this->Result() ? this->Result()->response() : nullptr;
  }
  // None when the reply had no Result or no metadata.
  std::optional<std::string> NextPageUrl() const override {
    const auto& result = this->Result();
    if (!result || !result->metadata) return std::nullopt;
    return result->metadata->next_page;
  }
};

// The reader of replies from servers other than the backend (the providers' APIs).
template <class T>
class ResponceHandlerNotLumiva : public ResponseHandler<T> {
 public:
  ResponceHandlerNotLumiva(const Platform::Net::HttpResponseMessage& response,
                           const std::shared_ptr<Platform::Storage::Stream>& stream)
      : ResponseHandler<T>(response, stream) {}
};

}  // namespace LumivaPro::Network
