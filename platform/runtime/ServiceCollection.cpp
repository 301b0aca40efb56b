/*
 * Appends registrations in call order and starts a root provider from a copy of the list.
 */
#include "platform/runtime/ServiceCollection.h"

#include <algorithm>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ServiceProvider.h"

namespace Platform::Runtime {

ServiceCollection& ServiceCollection::Add(ServiceDescriptor descriptor) {
  // An empty std::function would fail only when called, at the first resolution; rejecting it here
  // points at the registration itself.
  if (!descriptor.Create) throw ArgumentNullException("descriptor");
  descriptors_.push_back(std::move(descriptor));
  return *this;
}

bool ServiceCollection::Contains(std::type_index serviceType) const {
  return std::any_of(descriptors_.begin(), descriptors_.end(),
                     [&](const ServiceDescriptor& d) { return d.ServiceType == serviceType; });
}

std::shared_ptr<ServiceProvider> ServiceCollection::BuildServiceProvider() const {
  return ServiceProvider::CreateRoot(descriptors_);
}

}  // namespace Platform::Runtime
