#pragma once

#include <cstddef>
#include <memory>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"

namespace Platform::Runtime {

enum class CollectionChange { Reset = 0, ItemInserted = 1, ItemRemoved = 2, ItemChanged = 3 };

template <class K>
class IMapChangedEventArgs {
 public:
  virtual ~IMapChangedEventArgs() = default;
  virtual Platform::Runtime::CollectionChange CollectionChange() const = 0;
  virtual const K& Key() const = 0;
};

// A map that tells its listeners of every insertion, replacement and removal, with the key.
template <class K, class V>
class IObservableMap {
 public:
  using MapChangedEvent = Event<const std::shared_ptr<Object>&, const IMapChangedEventArgs<K>&>;

  virtual ~IObservableMap() = default;
  virtual MapChangedEvent& MapChanged() = 0;

  virtual std::size_t Size() const = 0;
  virtual bool HasKey(const K& key) const = 0;
  // Fails with a key-not-found error for an absent key.
  virtual V Lookup(const K& key) const = 0;
  // True when the key was present and its value replaced.
  virtual bool Insert(const K& key, V value) = 0;
  virtual bool Remove(const K& key) = 0;
  virtual void Clear() = 0;
};

}  // namespace Platform::Runtime
