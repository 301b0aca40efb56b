#pragma once

#include <cmath>
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/runtime/INotifyPropertyChanged.h"
#include "platform/runtime/Object.h"

namespace Lumiva {

namespace detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Equality as a model sees it: a value's own ==, with two NaNs equal (so that setting NaN over
// NaN is no change), and objects by their own == when they have one, else by identity.
template <class T>
bool SameValue(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return a == b || (std::isnan(a) && std::isnan(b));
  } else if constexpr (IsSharedPtr<T>::value) {
    if constexpr (std::equality_comparable<typename T::element_type>)
      return a == b || (a && b && *a == *b);
    else
      return a == b;
  } else {
    return a == b;
  }
}

}  // namespace detail

// The property-change notifier that every model and view model derives from. Notifications run
// on the thread that changed the property; owners of models bound to views change them on the
// user-interface thread.
class BindableBase : public Platform::Runtime::Object, public Platform::Runtime::INotifyPropertyChanged {
 public:
  BindableBase();
  ~BindableBase() override;

  PropertyChangedEvent& PropertyChanged() override { return propertyChanged_; }

  // A flag for derived models; the base does not read it.
  bool IsEmpty() const { return isEmpty_; }
  void IsEmpty(bool value) { isEmpty_ = value; }

  // Raises PropertyChanged with this model as sender.
  void NotifyPropertyChanged(const std::string& propertyName);
  // Raises PropertyChanged with the empty name: every property may have changed.
  void NotifyChanges();

  // Takes over what a derived model wants from `source`; the base takes nothing.
  virtual void Merge(const std::shared_ptr<BindableBase>& source);

 protected:
  // Stores `newValue` and notifies `propertyName` only when it differs from the field's value;
  // returns whether it did.
  template <class T, class U>
  bool SetProperty(T& field, U&& newValue, const std::string& propertyName) {
    if (detail::SameValue<T>(field, static_cast<const T&>(newValue))) return false;
    field = std::forward<U>(newValue);
    NotifyPropertyChanged(propertyName);
    return true;
  }

 private:
  PropertyChangedEvent propertyChanged_;
  bool isEmpty_ = false;
};

}  // namespace Lumiva
