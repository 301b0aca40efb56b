/*
 * Maps the reply envelope and its paging part to JSON members, and raises the change notice for
 * the reason. Each member table is a function-local static, built at the first call and shared
 * afterwards.
 */
#include "network/replies/Response.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/Clock.h"

namespace LumivaPro::Network {

using Platform::Json::Members;
using Platform::Json::Policy;

const Members<Metadata>& Metadata::JsonMembers() {
  static const auto members = Members<Metadata>(Policy::MemberName).Field("next_page", &Metadata::next_page);
  return members;
}

// Taken at construction and absent from the member table, so the JSON never sets it.
Response::Response() : lastUpdateTime_(Platform::Threading::Clock::Current()->UtcNow()) {}

void Response::reason(Text value) {
  // ErrorRisson returns reason_, so anything bound to it needs its own notice.
  if (SetProperty(reason_, std::move(value), "reason")) NotifyPropertyChanged("ErrorRisson");
}

const Members<Response>& Response::JsonMembers() {
  static const auto members = Members<Response>(Policy::MemberName)
                                  .Property("reason", &Response::reason, &Response::reason)
                                  .Property("message", &Response::message, &Response::message)
                                  .Property("status", &Response::status, &Response::status)
                                  .Field("metadata", &Response::metadata);
  return members;
}

}  // namespace LumivaPro::Network

PLATFORM_TYPE(LumivaPro::Network::Response) { type.Base<Lumiva::BindableBase>(); }
