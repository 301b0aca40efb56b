/*
 * Raises property-change events for models and registers IsEmpty with the type system; SetProperty
 * in the header reaches its subscribers through NotifyPropertyChanged.
 */
#include "shell/BindableBase.h"

#include "platform/runtime/TypeBuilder.h"

namespace Lumiva {

BindableBase::BindableBase() = default;
BindableBase::~BindableBase() = default;

void BindableBase::NotifyPropertyChanged(const std::string& propertyName) {
  if (!propertyChanged_.HasHandlers()) return;
  // The sender is null while no shared_ptr owns the model, for example during its constructor.
  std::shared_ptr<Platform::Runtime::Object> self = weak_from_this().lock();
  propertyChanged_(self, Platform::Runtime::PropertyChangedEventArgs(propertyName));
}

void BindableBase::NotifyChanges() { NotifyPropertyChanged(""); }

void BindableBase::Merge(const std::shared_ptr<BindableBase>&) {}

}  // namespace Lumiva

PLATFORM_TYPE(Lumiva::BindableBase) {
  type.Base<Platform::Runtime::Object>();
  type.Property("IsEmpty", &Lumiva::BindableBase::IsEmpty, &Lumiva::BindableBase::IsEmpty);
}
