/*
 * Collects service registrations and erases their types, so that factories and ready-made
 * instances end up in one list of descriptors. The lifetime-specific overloads pass through the
 * generic Add, whose wrapper runs the factory at resolution time, not at registration. The result
 * goes through Made, which splits it into a service pointer and an optional disposable pointer
 * sharing ownership of one object.
 */
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/runtime/IDisposable.h"
#include "platform/runtime/IServiceProvider.h"
#include "platform/runtime/ServiceDescriptor.h"

namespace Platform::Runtime {

class ServiceProvider;

// The ordered registrations a provider is built from. A factory takes the provider and resolves
// what it needs explicitly:
//
//   services.AddSingleton<IMessageService, MessageService>();
//   services.AddScoped<EditorViewModel>([](IServiceProvider& provider) {
//     return std::make_shared<EditorViewModel>(provider.GetRequiredService<ICommonServices>());
//   });
//
// A type registered twice resolves to its last registration.
class ServiceCollection {
 public:
  template <class TService, class F>
    requires std::invocable<F&, IServiceProvider&>
  ServiceCollection& Add(ServiceLifetime lifetime, F factory) {
    // The wrapper is mutable because the constraint asks only for a call on a non-const F. It is
    // stored in a std::function, so the factory must be copyable, and a provider's copy of the
    // list carries its own copy of the factory's state.
    return Add(ServiceDescriptor{
        typeid(TService), lifetime,
        [factory = std::move(factory)](IServiceProvider& provider) mutable {
          // TImplementation is deduced from the result, so a factory has to return a
          // std::shared_ptr; a raw pointer does not match Made.
          return Made<TService>(factory(provider));
        }});
  }

  // The constraint also settles the overload: a std::shared_ptr is not invocable, so a ready
  // instance goes to the overload that takes one.
  template <class TService, class F>
    requires std::invocable<F&, IServiceProvider&>
  ServiceCollection& AddSingleton(F factory) {
    return Add<TService>(ServiceLifetime::Singleton, std::move(factory));
  }
  template <class TService, class F>
    requires std::invocable<F&, IServiceProvider&>
  ServiceCollection& AddScoped(F factory) {
    return Add<TService>(ServiceLifetime::Scoped, std::move(factory));
  }
  template <class TService, class F>
    requires std::invocable<F&, IServiceProvider&>
  ServiceCollection& AddTransient(F factory) {
    return Add<TService>(ServiceLifetime::Transient, std::move(factory));
  }

  // Implementations made by their parameterless constructor.
  template <class TService, class TImplementation = TService>
  ServiceCollection& AddSingleton() {
    return AddSingleton<TService>(Construct<TImplementation>);
  }
  template <class TService, class TImplementation = TService>
  ServiceCollection& AddScoped() {
    return AddScoped<TService>(Construct<TImplementation>);
  }
  template <class TService, class TImplementation = TService>
  ServiceCollection& AddTransient() {
    return AddTransient<TService>(Construct<TImplementation>);
  }

  // An instance made elsewhere: the container hands it out but never disposes it.
  template <class TService>
  ServiceCollection& AddSingleton(std::shared_ptr<TService> instance) {
    // The captured pointer keeps the instance alive as long as the collection or a provider holds
    // this descriptor.
    return Add(ServiceDescriptor{typeid(TService), ServiceLifetime::Singleton,
                                 [instance = std::move(instance)](IServiceProvider&) {
                                   // With a null disposable, Obtain has nothing to add to its
                                   // disposal list.
                                   return CreatedService{instance, nullptr};
                                 }});
  }

  ServiceCollection& Add(ServiceDescriptor descriptor);

  std::size_t Count() const noexcept { return descriptors_.size(); }
  // An index past the end throws std::out_of_range, unlike the operator of a plain vector.
  const ServiceDescriptor& operator[](std::size_t index) const { return descriptors_.at(index); }
  auto begin() const noexcept { return descriptors_.begin(); }
  auto end() const noexcept { return descriptors_.end(); }
  bool Contains(std::type_index serviceType) const;

  // A root provider over a copy of the registrations: later additions do not reach it.
  std::shared_ptr<ServiceProvider> BuildServiceProvider() const;

 private:
  template <class TService, class TImplementation>
  static CreatedService Made(std::shared_ptr<TImplementation> made) {
    static_assert(std::is_convertible_v<TImplementation*, TService*>,
                  "the factory must make a TService");
    // Taken before `made` is moved from below; it stays null when the object is not an IDisposable
    // or the factory gave null.
    std::shared_ptr<IDisposable> disposable;
    if constexpr (std::is_polymorphic_v<TImplementation>)
      disposable = std::dynamic_pointer_cast<IDisposable>(made);
    // Converted to TService before the type is erased to void. With several bases the TService
    // part may lie at another address than the object, say 8 bytes in, and a void pointer can only
    // be cast back to the type it was made from.
    std::shared_ptr<TService> service = std::move(made);
    return CreatedService{std::move(service), std::move(disposable)};
  }

  template <class TImplementation>
  static std::shared_ptr<TImplementation> Construct(IServiceProvider&) {
    return std::make_shared<TImplementation>();
  }

  std::vector<ServiceDescriptor> descriptors_;
};

}  // namespace Platform::Runtime
