#pragma once

#include <memory>

namespace Lumiva::Collection {

// Holds an object weakly, and strongly as well while Strong is set. Making a holder weak lets
// the object go as soon as nobody else holds it; making it strong again keeps only what is still
// alive.
template <class T>
class Reference {
 public:
  Reference() : Reference(nullptr, true) {}
  explicit Reference(bool strong) : Reference(nullptr, strong) {}
  explicit Reference(std::shared_ptr<T> obj) : Reference(std::move(obj), true) {}
  Reference(std::shared_ptr<T> obj, bool strong) {
    Strong(strong);
    Object(std::move(obj));
  }

  bool IsAlive() const { return sObject_ != nullptr || !wObject_.expired(); }

  std::shared_ptr<T> Object() const { return wObject_.lock(); }

  bool Strong() const { return strong_; }
  void Strong(bool value) {
    if (value == strong_) return;
    sObject_ = value ? Object() : nullptr;
    strong_ = value;
  }

  // The held object of a holder; null for no holder.
  static std::shared_ptr<T> ToObject(const std::shared_ptr<Reference>& holder) {
    return holder ? holder->Object() : nullptr;
  }
  // A weak holder of `obj`.
  static std::shared_ptr<Reference> FromObject(std::shared_ptr<T> obj) {
    return std::make_shared<Reference>(std::move(obj), false);
  }

 protected:
  void Object(std::shared_ptr<T> value) {
    wObject_ = value;
    if (strong_) sObject_ = std::move(value);
  }

 private:
  std::weak_ptr<T> wObject_;
  std::shared_ptr<T> sObject_;
  bool strong_ = false;
};

}  // namespace Lumiva::Collection
