/*
 * Holds one process-wide broker and forwards sign-in requests to it. The host has to register a
 * broker before the first request; registering another replaces it for later calls.
 */
#include "platform/net/WebAuthenticationBroker.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"

namespace Platform::Net {

namespace {
Runtime::GlobalSlot<std::shared_ptr<IWebAuthenticationBroker>> g_broker;
}  // namespace

std::shared_ptr<IWebAuthenticationBroker> WebAuthenticationBroker::Current() { return g_broker.Get(); }

void WebAuthenticationBroker::Register(std::shared_ptr<IWebAuthenticationBroker> broker) {
  g_broker.Set(std::move(broker));
}

Threading::Task<WebAuthenticationResult> WebAuthenticationBroker::AuthenticateAsync(WebAuthenticationOptions options,
                                                                                   const Uri& startUri,
                                                                                   const Uri& endUri) {
  // The local shared pointer keeps this broker alive during the call, even if another is
  // registered meanwhile.
  auto broker = Current();
  if (!broker) {
    // The missing broker is reported through the returned task, so callers handle it where they
    // await the result.
    return Threading::Task<>::FromException<WebAuthenticationResult>(std::make_exception_ptr(
        Runtime::InvalidOperationException("No web authentication broker is registered; the sign-in cannot be shown.")));
  }
  return broker->AuthenticateAsync(options, startUri, endUri);
}

}  // namespace Platform::Net
