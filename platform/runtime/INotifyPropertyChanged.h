#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"

namespace Platform::Runtime {

class PropertyChangedEventArgs {
 public:
  explicit PropertyChangedEventArgs(std::string propertyName)
      : propertyName_(std::move(propertyName)) {}

  // As the raiser gave it; empty means that every property may have changed.
  const std::string& PropertyName() const noexcept { return propertyName_; }

 private:
  std::string propertyName_;
};

// An object that tells its listeners when one of its properties changed. The sender is the object
// itself (null while it is not yet owned by a shared_ptr).
class INotifyPropertyChanged {
 public:
  using PropertyChangedEvent =
      Event<const std::shared_ptr<Object>&, const PropertyChangedEventArgs&>;

  virtual ~INotifyPropertyChanged() = default;
  virtual PropertyChangedEvent& PropertyChanged() = 0;
};

}  // namespace Platform::Runtime
