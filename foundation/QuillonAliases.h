#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/DebugHelper.h"
#include "platform/runtime/Exceptions.h"
#include "platform/threading/Task.h"

namespace Lumiva {

// Null-safe collection and delegate helpers, and the loops that notify many listeners.
class QuillonAliases {
 public:
  template <class T>
  struct IndexEnumerable {
    IndexEnumerable(int index, T value) : index_(index), value_(std::move(value)) {}
    int Index() const { return index_; }
    const T& Value() const { return value_; }

   private:
    int index_;
    T value_;
  };

  template <class T>
  static bool IsDefault(const T& value) {
    return value == T{};
  }
  template <class T>
  static bool IsNotDefault(const T& value) {
    return !IsDefault(value);
  }

  // False for a null collection, else whether it holds anything.
  template <class C>
  static bool Any(const C* collection) {
    return collection && !std::empty(*collection);
  }
  template <class C>
  static bool Any(const std::shared_ptr<C>& collection) {
    return Any(collection.get());
  }
  template <class C>
  static bool Any(const C& collection) {
    return !std::empty(collection);
  }

  // The default for a null key, an absent key, or a key of a value type equal to its default.
  template <class Map, class Key>
  static typename Map::mapped_type GetValueOrDefault(const Map& map, const std::optional<Key>& key) {
    if (!key) return {};
    return GetValueOrDefault(map, *key);
  }
  template <class Map>
  static typename Map::mapped_type GetValueOrDefault(const Map& map,
                                                     const typename Map::key_type& key) {
    using Key = typename Map::key_type;
    if constexpr (std::is_arithmetic_v<Key> || std::is_enum_v<Key> || std::is_pointer_v<Key>) {
      if (key == Key{}) return {};
    }
    auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
  }

  // True when the key was present (its value replaced), false when it was added.
  template <class Map, class Key, class Value>
  static bool AddOrUpdate(Map& map, Key&& key, Value&& value) {
    auto found = map.find(key);
    if (found != map.end()) {
      found->second = std::forward<Value>(value);
      return true;
    }
    map.emplace(std::forward<Key>(key), std::forward<Value>(value));
    return false;
  }

  // Copies every entry of `source` into `target`; returns how many were added or replaced.
  template <class Map>
  static int Add(Map& target, const Map& source, bool replaceExistingKeys) {
    int count = 0;
    for (const auto& [key, value] : source) {
      auto found = target.find(key);
      if (found == target.end()) {
        target.emplace(key, value);
        ++count;
      } else if (replaceExistingKeys) {
        found->second = value;
        ++count;
      }
    }
    return count;
  }

  static void SafeInvoke(const std::function<void()>& action) {
    if (action) action();
  }

  // The items with their indexes counted from 0, read lazily from the collection.
  template <class C>
  static auto Enumerate(const C& collection) {
    return EnumerateRange<C>(collection);
  }

  // Calls `action` on each element of a copy of `source`; the first failure ends the loop.
  template <class T>
  static void PerformAction(const std::vector<T>* source, const std::function<void(const T&)>& action) {
    if (!action) return;
    if (!source) throw Platform::Runtime::ArgumentNullException("source");
    const std::vector<T> snapshot = *source;
    for (const auto& item : snapshot) action(item);
  }
  template <class T>
  static void PerformAction(const std::vector<T>& source, const std::function<void(const T&)>& action) {
    PerformAction(&source, action);
  }

  // As PerformAction, but a failing call is swallowed and the loop goes on.
  template <class T>
  static void TryPerformAction(const std::vector<T>* source,
                               const std::function<void(const T&)>& action) {
    if (!action) return;
    if (!source) throw Platform::Runtime::ArgumentNullException("source");
    const std::vector<T> snapshot = *source;
    for (const auto& item : snapshot) {
      try {
        action(item);
      } catch (const std::exception& e) {
        DebugHelper::Log(std::string(e.what()), "TryPerformAction");
      } catch (...) {
        DebugHelper::Log(std::string("unknown failure"), "TryPerformAction");
      }
    }
  }
  template <class T>
  static void TryPerformAction(const std::vector<T>& source,
                               const std::function<void(const T&)>& action) {
    TryPerformAction(&source, action);
  }

  // Awaits `function` on each element of a copy of `source`, one after another.
  template <class T>
  static Platform::Threading::Task<void> PerformActionAsync(
      std::vector<T> source, std::function<Platform::Threading::Task<void>(const T&)> function) {
    if (!function) co_return;
    for (const auto& item : source) co_await function(item);
  }

  // As PerformActionAsync, but a failing element is swallowed and the loop goes on.
  template <class T>
  static Platform::Threading::Task<void> TryPerformActionAsync(
      std::vector<T> source, std::function<Platform::Threading::Task<void>(const T&)> function) {
    if (!function) co_return;
    for (const auto& item : source) {
      try {
        co_await function(item);
      } catch (const std::exception& e) {
        DebugHelper::Log(std::string(e.what()), "TryPerformAction");
      } catch (...) {
        DebugHelper::Log(std::string("unknown failure"), "TryPerformAction");
      }
    }
  }

  // The address of the image-resize service for `address`; the address is percent-encoded so
  // that it cannot add parameters of its own to the request.
  static std::string ResizeUrl(const std::string& address, int ratio, const std::string& to,
                               int quality);
  // Base address of the image-resize service, ending in "/".
  static std::string ResizeBaseAddress();
  static void ResizeBaseAddress(std::string baseAddress);

 private:
  template <class C>
  class EnumerateRange {
   public:
    using Item = IndexEnumerable<std::decay_t<decltype(*std::begin(std::declval<const C&>()))>>;
    explicit EnumerateRange(const C& collection) : collection_(&collection) {}

    class iterator {
     public:
      using Inner = decltype(std::begin(std::declval<const C&>()));
      using value_type = Item;
      using difference_type = std::ptrdiff_t;
      iterator(Inner inner, int index) : inner_(inner), index_(index) {}
      Item operator*() const { return Item(index_, *inner_); }
      iterator& operator++() {
        ++inner_;
        ++index_;
        return *this;
      }
      bool operator==(const iterator& other) const { return inner_ == other.inner_; }

     private:
      Inner inner_;
      int index_;
    };

    iterator begin() const { return iterator(std::begin(*collection_), 0); }
    iterator end() const { return iterator(std::end(*collection_), 0); }

   private:
    const C* collection_;
  };
};

}  // namespace Lumiva
