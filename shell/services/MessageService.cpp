/*
 * Delivers messages to handlers that targets registered by sender type and payload type.
 * Registrations form a tree under sync_: subscribers, their sender entries, and the handlers of an
 * entry. Deliver copies the subscriber list and locks a target when its turn comes; DeliverTo
 * copies the two lower levels and calls handlers with sync_ released. Atomic flags and counters in
 * the shared objects tell a running walk of later changes.
 */
#include "shell/services/MessageService.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"

namespace Lumiva::Services {

using Platform::Runtime::ArgumentException;
using Platform::Runtime::ArgumentNullException;
using Platform::Runtime::InvalidOperationException;
using Platform::Runtime::TargetInvocationException;
using Platform::Runtime::Type;
using Platform::Runtime::Value;

namespace {

// Identity of the object behind two pointers, whatever part of it each points at.
template <class A, class B>
bool SameObject(const A& a, const B& b) {
  // Compares ownership, not addresses, which works between weak and shared pointers without
  // locking either.
  return !a.owner_before(b) && !b.owner_before(a);
}

// Accepts the same type, a handler registered for Value, or a registered base of the sent type. A
// registered type that Type does not know matches by equality alone.
bool PayloadMatches(std::type_index registered, std::type_index sent) {
  if (registered == sent || registered == typeid(Value)) return true;
  Type base = Type::Of(registered);
  Type type = base ? Type::Of(sent) : Type();
  return type && base.IsAssignableFrom(type);
}

[[noreturn]] void ThrowCollectionChanged() {
  throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
}

}  // namespace

// The registrations of one subscriber for one sender type. The lists change only under the bus's
// lock; a delivery walks a copy and skips what was removed since, and counts additions to fail
// like the walk of a changed collection.
struct MessageService::Subscriptions {
  // Held by shared pointer, so the list and a walk's copy see one removed flag, and an erased
  // handler stays alive while a walk holds it.
  struct Handler {
    Handler(std::type_index args, ErasedHandler call) : args(args), call(std::move(call)) {}
    std::type_index args;
    ErasedHandler call;
    std::atomic<bool> removed{false};
  };

  explicit Subscriptions(SenderType sender) : sender(sender) {}

  SenderType sender;
  std::vector<std::shared_ptr<Handler>> handlers;
  // Never goes down, so an addition shows even when a removal has brought the list back to its old
  // length.
  std::atomic<std::uint64_t> additions{0};
  std::atomic<bool> removed{false};
};

struct MessageService::Subscriber {
  explicit Subscriber(const Target& target) : target(target) {}

  std::weak_ptr<const void> target;
  std::vector<std::shared_ptr<Subscriptions>> bySender;
  // Counts new sender entries, not handlers. A first handler for payload A under sender S raises
  // this and the entry's counter from 0 to 1; a second for payload B under S raises the entry's
  // counter to 2 and leaves this at 1.
  std::atomic<std::uint64_t> additions{0};
};

MessageService::MessageService() = default;
MessageService::~MessageService() = default;

// The caller must hold sync_. The mutex is not recursive, so it cannot be taken again here.
std::shared_ptr<MessageService::Subscriber> MessageService::FindSubscriber(
    const Target& target) const {
  for (const auto& subscriber : subscribers_)
    if (!subscriber->target.expired() && SameObject(subscriber->target, target)) return subscriber;
  return nullptr;
}

// A null argument or a duplicate payload type throws before anything has changed: a duplicate can
// only sit in an entry that already exists, so nothing new has been pushed by then.
void MessageService::AddSubscription(const Target& target, SenderType sender, std::type_index args,
                                     ErasedHandler handler) {
  if (!target) throw ArgumentNullException("target");
  if (!handler) throw ArgumentNullException("action");
  std::lock_guard lock(sync_);
  auto subscriber = FindSubscriber(target);
  if (!subscriber) {
    subscriber = std::make_shared<Subscriber>(target);
    subscribers_.push_back(subscriber);
  }
  auto& bySender = subscriber->bySender;
  auto entry = std::find_if(bySender.begin(), bySender.end(),
                            [&](const auto& each) { return each->sender.id == sender.id; });
  std::shared_ptr<Subscriptions> subscriptions;
  if (entry != bySender.end()) {
    subscriptions = *entry;
    for (const auto& existing : subscriptions->handlers)
      if (existing->args == args)
        throw ArgumentException("An item with the same key has already been added. Key: " +
                                Type::NameOf(args));
  } else {
    subscriptions = std::make_shared<Subscriptions>(sender);
    bySender.push_back(subscriptions);
    ++subscriber->additions;
  }
  subscriptions->handlers.push_back(
      std::make_shared<Subscriptions::Handler>(args, std::move(handler)));
  ++subscriptions->additions;
}

// Without sender the whole subscriber goes and args is not read; with sender alone that entry
// goes; with both, one handler. Levels left empty are dropped upwards, and an unknown target,
// sender or payload type is no error.
void MessageService::RemoveSubscriptions(const Target& target, const std::type_index* sender,
                                         const std::type_index* args) {
  if (!target) throw ArgumentNullException("target");
  std::lock_guard lock(sync_);
  auto subscriber = FindSubscriber(target);
  if (!subscriber) return;
  auto& bySender = subscriber->bySender;
  if (sender) {
    auto entry = std::find_if(bySender.begin(), bySender.end(),
                              [&](const auto& each) { return each->sender.id == *sender; });
    if (entry != bySender.end()) {
      auto& handlers = (*entry)->handlers;
      if (args) {
        auto handler = std::find_if(handlers.begin(), handlers.end(),
                                    [&](const auto& each) { return each->args == *args; });
        if (handler != handlers.end()) {
          (*handler)->removed = true;
          // The flag set above reaches copies that a delivery has already taken; the erase takes
          // care of later copies.
          handlers.erase(handler);
        }
      }
      if (!args || handlers.empty()) {
        (*entry)->removed = true;
        bySender.erase(entry);
      }
    }
    if (!bySender.empty()) return;
  }
  std::erase(subscribers_, subscriber);
}

std::vector<std::shared_ptr<MessageService::Subscriber>> MessageService::GetSubscribersSnapshot()
    const {
  std::lock_guard lock(sync_);
  return subscribers_;
}

void MessageService::Deliver(const Message& message) {
  for (const auto& subscriber : GetSubscribersSnapshot()) {
    // Held for the whole delivery, so that handlers may refer to their target plainly.
    auto target = subscriber->target.lock();
    // A sender does not get its own message, and a target that died earlier in this delivery is
    // passed over.
    if (!target || SameObject(target, message.sender)) continue;
    DeliverTo(*subscriber, message);
  }
}

void MessageService::DeliverTo(const Subscriber& subscriber, const Message& message) {
  std::vector<std::shared_ptr<Subscriptions>> bySender;
  std::uint64_t senderAdditions;
  {
    // List and counter are read under one lock, so an addition is either in the copy or shows as a
    // higher count.
    std::lock_guard lock(sync_);
    bySender = subscriber.bySender;
    senderAdditions = subscriber.additions;
  }
  for (const auto& subscriptions : bySender) {
    if (!subscriptions->removed && subscriptions->sender.matches(*message.sender)) {
      std::vector<std::shared_ptr<Subscriptions::Handler>> handlers;
      std::uint64_t handlerAdditions;
      {
        std::lock_guard lock(sync_);
        handlers = subscriptions->handlers;
        handlerAdditions = subscriptions->additions;
      }
      for (const auto& handler : handlers) {
        if (!handler->removed && PayloadMatches(handler->args, message.argsType)) {
          try {
            handler->call(message);
          } catch (...) {
            // Ends the whole delivery: the remaining handlers and subscribers do not get the
            // message, and the wrapped exception goes to the caller of Deliver.
            throw TargetInvocationException(std::current_exception());
          }
        }
        // Checked even after the last handler, and outside the try block, so this error is not
        // wrapped.
        if (subscriptions->additions != handlerAdditions) ThrowCollectionChanged();
      }
    }
    if (subscriber.additions != senderAdditions) ThrowCollectionChanged();
  }
}

}  // namespace Lumiva::Services

