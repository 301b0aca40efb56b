#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/Value.h"
#include "shell/JsonConverter.h"

namespace AppModel {

// The application's small persistent settings: values in the local settings container
// LocalStorageKey::LumivaContainerKey, which the first call of any operation creates. Scalars are
// stored as they are (see Platform::Storage::ApplicationDataContainerSettings for the kinds);
// other values as their JSON text, when asked.
//
// Writes never fail towards the caller: a value the store cannot hold, or a store that cannot be
// written, leaves the previous value in place. Reads are strict: a stored value of another kind
// than T fails with InvalidCastException, and errors of the store reach the caller. Any thread.
class LocalStorageManager {
 public:
  LocalStorageManager() = delete;

  // Replaces any value under the key; an empty optional removes it.
  template <class T>
  static void SetValue(std::string_view key, const T& value) noexcept {
    try {
      Store(key, Boxed(value));
    } catch (...) {
    }
  }

  template <class T>
  static void SetValue(std::string_view key, const T& value, bool isConvertToJson) noexcept {
    if (!isConvertToJson) return SetValue(key, value);
    try {
      Store(key, JsonConverter<T>::Serialize(value));
    } catch (...) {
    }
  }

  // The default of T for an absent key (nullopt for an optional T).
  template <class T>
  static T GetValue(std::string_view key) {
    T value{};
    TryGetValue(key, value);
    return value;
  }

  // With isConvertFromJson the stored text is parsed as JSON of T.
  template <class T>
  static T GetValue(std::string_view key, bool isConvertFromJson) {
    T value{};
    TryGetValue(key, value, isConvertFromJson);
    return value;
  }

  // True when the key is present; `value` is what GetValue gives.
  template <class T>
  static bool TryGetValue(std::string_view key, T& value) {
    auto stored = Lookup(key);
    value = stored.IsEmpty() ? T{} : stored.As<T>();
    return !stored.IsEmpty();
  }

  template <class T>
  static bool TryGetValue(std::string_view key, T& value, bool isConvertFromJson) {
    if (!isConvertFromJson) return TryGetValue(key, value);
    auto stored = Lookup(key);
    value = stored.IsEmpty() ? T{} : JsonConverter<T>::Deserialize(stored.As<std::string>());
    return !stored.IsEmpty();
  }

  // True when the key was present and is gone.
  static bool RemoveValue(std::string_view key);
  static bool ContainsKey(std::string_view key);

 private:
  static void Store(std::string_view key, Platform::Runtime::Value value);
  // Null when absent.
  static Platform::Runtime::Value Lookup(std::string_view key);

  // Any kind of text is kept as the store's one text kind.
  template <class T>
  static Platform::Runtime::Value Boxed(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>)
      return std::string(std::string_view(value));
    else
      return Platform::Runtime::Value(value);
  }
};

}  // namespace AppModel
