#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/runtime/Object.h"
#include "shell/services/IMessageService.h"

namespace Lumiva::Services {

// The process-wide bus (a singleton of the service locator). Subscribers are kept in the order
// of their targets' first registration; within one, in the order of registration. A target that
// is gone stays listed and is skipped. The lock guards registrations and the copy of the list
// that each Send takes; no handler runs under it, so a handler may send or subscribe.
//
// A handler that adds a registration to the subscriber being delivered to (a new sender type, or
// a payload type under the sender type being walked) ends that delivery with an
// invalid-operation error; removing registrations meanwhile is fine: removed ones are not called.
class MessageService final : public Platform::Runtime::Object, public IMessageService {
 public:
  MessageService();
  ~MessageService() override;

 protected:
  void AddSubscription(const Target& target, SenderType sender, std::type_index args,
                       ErasedHandler handler) override;
  void RemoveSubscriptions(const Target& target, const std::type_index* sender,
                           const std::type_index* args) override;
  void Deliver(const Message& message) override;

 private:
  struct Subscriptions;
  struct Subscriber;

  std::shared_ptr<Subscriber> FindSubscriber(const Target& target) const;
  std::vector<std::shared_ptr<Subscriber>> GetSubscribersSnapshot() const;
  void DeliverTo(const Subscriber& subscriber, const Message& message);

  mutable std::mutex sync_;
  std::vector<std::shared_ptr<Subscriber>> subscribers_;
};

}  // namespace Lumiva::Services
