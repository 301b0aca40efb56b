#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/runtime/Event.h"
#include "platform/runtime/MemberInfo.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/Value.h"

namespace Platform::UI {

// What markup reaches beyond properties: collections it adds to and events it connects to
// code-behind methods. Registered per owner type; lookups search the type's bases too.
class XamlMembers {
 public:
  using Adder = std::function<void(Runtime::Object& owner, const Runtime::Value& item)>;
  // Subscribes `handler` (a method of `target`, checked by the caller) to the event on `source`.
  using Connector = std::function<void(Runtime::Object& source, const std::shared_ptr<Runtime::Object>& target,
                                       const Runtime::MethodInfo& handler)>;
  struct EventEntry {
    Connector connect;
    std::vector<std::type_index> parameters;  // the handler's signature
  };

  static void RegisterCollection(std::type_index owner, std::string name, Adder adder);
  static const Adder* FindCollection(const Runtime::Type& owner, std::string_view name);

  static void RegisterEvent(std::type_index owner, std::string name, EventEntry entry);
  static const EventEntry* FindEvent(const Runtime::Type& owner, std::string_view name);

  // An event `Owner::*event` of the usual kind: handlers take (sender, args), args by reference.
  template <class Owner, class Sender, class Args>
  static void Event(std::string name, Runtime::Event<Sender, Args> Owner::*event) {
    EventEntry entry;
    entry.parameters = {typeid(std::remove_cvref_t<Sender>), typeid(std::remove_cvref_t<Args>)};
    entry.connect = [event](Runtime::Object& source, const std::shared_ptr<Runtime::Object>& target,
                            const Runtime::MethodInfo& handler) {
      auto& owner = dynamic_cast<Owner&>(source);
      std::weak_ptr<Runtime::Object> weak = target;
      const Runtime::MethodInfo* method = &handler;
      (owner.*event).add([weak, method](Sender sender, Args args) {
        auto self = weak.lock();
        if (!self) return;
        method->Invoke(*self, {Runtime::Value(sender), Runtime::Value(std::ref(args))});
      });
    };
    RegisterEvent(typeid(Owner), std::move(name), std::move(entry));
  }
};

}  // namespace Platform::UI
