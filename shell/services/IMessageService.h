#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Lumiva::Services {

// How a payload of type T reaches a handler: Value, the root of every payload type, as itself; a
// class or an interface as a shared_ptr; anything else by value.
template <class T>
using Payload =
    std::conditional_t<std::is_same_v<T, Platform::Runtime::Value>, Platform::Runtime::Value,
                       std::conditional_t<std::is_polymorphic_v<T>, std::shared_ptr<T>, T>>;

template <class TSender, class TArgs>
using MessageHandler =
    std::function<void(const std::shared_ptr<TSender>&, const std::string&, const Payload<TArgs>&)>;

// The publish/subscribe bus. A subscriber registers, under a target that the bus holds weakly,
// one handler per (sender type, payload type); Send delivers at once, on the sender's thread, to
// every live target but the sender whose registrations match: the sender by its run-time type,
// the payload by the type Send was called with, each against the registered type, its bases and
// interfaces. Senders are Objects. Payload types other than Value match their bases only when
// registered for reflection with them (PLATFORM_TYPE ... Base<>, Implements<>).
//
// A handler usually captures its target; capture it weakly or as a plain pointer (the bus keeps
// the target alive while it delivers to it), never as a shared_ptr.
class IMessageService {
 public:
  using Target = std::shared_ptr<const void>;

  virtual ~IMessageService() = default;

  // Every payload type: the same as Subscribe<TSender, Value>.
  template <class TSender>
  void Subscribe(const Target& target, MessageHandler<TSender, Platform::Runtime::Value> action) {
    Subscribe<TSender, Platform::Runtime::Value>(target, std::move(action));
  }

  // A second registration of the same pair for the same target is an argument error.
  template <class TSender, class TArgs>
  void Subscribe(const Target& target, MessageHandler<TSender, TArgs> action) {
    static_assert(std::is_polymorphic_v<TSender>, "senders are Objects or their interfaces");
    if (!target) throw Platform::Runtime::ArgumentNullException("target");
    if (!action) throw Platform::Runtime::ArgumentNullException("action");
    AddSubscription(target, SenderTypeOf<TSender>(), typeid(TArgs),
                    [action = std::move(action)](const Message& message) {
                      action(std::dynamic_pointer_cast<TSender>(message.sender), message.key,
                             message.PayloadAs<TArgs>());
                    });
  }

  // Every registration of the target.
  void Unsubscribe(const Target& target) { RemoveSubscriptions(target, nullptr, nullptr); }
  // The target's registrations for exactly TSender, whatever their payload type.
  template <class TSender>
  void Unsubscribe(const Target& target) {
    const std::type_index sender = typeid(TSender);
    RemoveSubscriptions(target, &sender, nullptr);
  }
  // The target's one registration for exactly (TSender, TArgs).
  template <class TSender, class TArgs>
  void Unsubscribe(const Target& target) {
    const std::type_index sender = typeid(TSender), args = typeid(TArgs);
    RemoveSubscriptions(target, &sender, &args);
  }

  // A handler's failure reaches the caller as a TargetInvocationException around it, and the
  // handlers after it miss this message.
  template <class TSender, class TArgs>
  void Send(const std::shared_ptr<TSender>& sender, const std::string& message,
            const Payload<TArgs>& args) {
    static_assert(std::is_polymorphic_v<TSender>, "senders are Objects or their interfaces");
    if (!sender) throw Platform::Runtime::ArgumentNullException("sender");
    std::shared_ptr<Platform::Runtime::Object> object;
    if constexpr (std::is_base_of_v<Platform::Runtime::Object, TSender>)
      object = sender;
    else
      object = std::dynamic_pointer_cast<Platform::Runtime::Object>(sender);
    if (!object) throw Platform::Runtime::ArgumentException("The sender is not an Object.", "sender");
    Deliver(Message{object, message, typeid(TArgs), &args, &Box<TArgs>, &AsObject<TArgs>});
  }

 protected:
  // A sender type: its identity, and whether an object is of it.
  struct SenderType {
    std::type_index id;
    bool (*matches)(const Platform::Runtime::Object& sender);
  };

  // One message on its way, its payload type-erased.
  struct Message {
    std::shared_ptr<Platform::Runtime::Object> sender;
    const std::string& key;
    std::type_index argsType;
    const void* args;
    Platform::Runtime::Value (*box)(const void* args);
    std::shared_ptr<Platform::Runtime::Object> (*asObject)(const void* args);

    // The payload as a handler registered for R takes it; R matched argsType (see the bus).
    template <class R>
    Payload<R> PayloadAs() const {
      if (argsType == typeid(R)) return *static_cast<const Payload<R>*>(args);
      if constexpr (std::is_same_v<R, Platform::Runtime::Value>) {
        return box(args);
      } else if constexpr (std::is_polymorphic_v<R>) {
        return std::dynamic_pointer_cast<R>(asObject(args));
      } else {
        throw Platform::Runtime::InvalidCastException();
      }
    }
  };

  using ErasedHandler = std::function<void(const Message&)>;

  virtual void AddSubscription(const Target& target, SenderType sender, std::type_index args,
                               ErasedHandler handler) = 0;
  // Null types: every registration of the target; a null payload type: all under the sender type.
  virtual void RemoveSubscriptions(const Target& target, const std::type_index* sender,
                                   const std::type_index* args) = 0;
  virtual void Deliver(const Message& message) = 0;

 private:
  template <class TSender>
  static SenderType SenderTypeOf() {
    return SenderType{typeid(TSender), [](const Platform::Runtime::Object& sender) {
                        if constexpr (std::is_base_of_v<TSender, Platform::Runtime::Object>)
                          return true;
                        else
                          return dynamic_cast<const TSender*>(&sender) != nullptr;
                      }};
  }

  template <class TArgs>
  static Platform::Runtime::Value Box(const void* args) {
    const auto& payload = *static_cast<const Payload<TArgs>*>(args);
    if constexpr (std::is_polymorphic_v<TArgs> &&
                  !std::is_base_of_v<Platform::Runtime::Object, TArgs>) {
      // An interface boxes as the Object behind it, so that it reads back as any of its types.
      if (auto object = std::dynamic_pointer_cast<Platform::Runtime::Object>(payload))
        return Platform::Runtime::Value(object);
    }
    return Platform::Runtime::Value(payload);
  }

  template <class TArgs>
  static std::shared_ptr<Platform::Runtime::Object> AsObject(const void* args) {
    if constexpr (std::is_polymorphic_v<TArgs>) {
      const auto& payload = *static_cast<const Payload<TArgs>*>(args);
      if constexpr (std::is_base_of_v<Platform::Runtime::Object, TArgs>)
        return payload;
      else
        return std::dynamic_pointer_cast<Platform::Runtime::Object>(payload);
    } else {
      return nullptr;
    }
  }
};

}  // namespace Lumiva::Services
