#pragma once

#include <optional>
#include <string>

#include "platform/json/Json.h"

namespace AppModel {

// JSON texts of values kept as settings: a record's data members under their declared names,
// "/" written as "\/" as the stored texts have it.
template <class T>
class JsonConverter {
 public:
  static std::string Serialize(const T& value) {
    Platform::Json::WriteOptions options;
    options.escapeSlashes = true;
    return Platform::Json::Serialize(value, options);
  }

  // Null, an empty text or a JSON null give the default of T; malformed JSON or a value that
  // does not fit T fails with a JsonException.
  static T Deserialize(const std::optional<std::string>& json) {
    if (!json) return T{};
    auto value = Platform::Json::Deserialize<T>(*json);
    return value ? std::move(*value) : T{};
  }
};

}  // namespace AppModel
