#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "network/replies/IResponse.h"
#include "platform/json/Json.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"
#include "shell/BindableBase.h"

namespace LumivaPro::Network {

// The paging part of a list reply.
class Metadata : public Platform::Runtime::Object {
 public:
  // The full URL of the next page; none on the last page.
  std::optional<std::string> next_page;

  static const Platform::Json::Members<Metadata>& JsonMembers();
};

// The envelope of every backend reply: status word, reason code, message and paging metadata.
class Response : public Lumiva::BindableBase, public IResponse {
 public:
  using Text = std::optional<std::string>;
  using TimePoint = std::chrono::system_clock::time_point;

  Response();

  const Text& reason() const { return reason_; }
  void reason(Text value);
  const Text& message() const { return message_; }
  void message(Text value) { SetProperty(message_, std::move(value), "message"); }
  const Text& status() const { return status_; }
  void status(Text value) { SetProperty(status_, std::move(value), "status"); }

  // A slot for the caller; never read from or written to JSON.
  const Platform::Runtime::Value& Tag() const { return tag_; }
  void Tag(Platform::Runtime::Value value) { SetProperty(tag_, std::move(value), "Tag"); }
  virtual Text Id() const { return id_; }
  virtual void Id(Text value) { SetProperty(id_, std::move(value), "Id"); }
  // When the record was made (wall-clock time).
  TimePoint LastUpdateTime() const { return lastUpdateTime_; }
  void LastUpdateTime(TimePoint value) { SetProperty(lastUpdateTime_, value, "LastUpdateTime"); }

  // Exactly "success", letter case included.
  bool IsSucsses() const override { return status_ == "success"; }
  Text ErrorRisson() const override { return reason_; }

  std::shared_ptr<Network::Metadata> metadata;

  static const Platform::Json::Members<Response>& JsonMembers();

 private:
  Text reason_;
  Text message_;
  Text status_;
  Platform::Runtime::Value tag_;
  Text id_;
  TimePoint lastUpdateTime_;
};

}  // namespace LumivaPro::Network
