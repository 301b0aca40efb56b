#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <typeindex>

#include "platform/runtime/Type.h"
#include "platform/runtime/Value.h"

namespace Platform::UI {

// Turns attribute texts into values of a property's type, and values of one type into another
// for bindings. Numbers and booleans are read in the invariant culture; enumerations by member
// name. Later modules register converters for their own value types.
class XamlValueConverters {
 public:
  // How a converter resolves type names ("local:Foo") for values that are types.
  using TypeResolver = std::function<Runtime::Type(std::string_view name)>;
  // Fails with a format error for a text it cannot read.
  using Converter = std::function<Runtime::Value(std::string_view text, const TypeResolver& types)>;

  static void Register(std::type_index type, Converter converter);
  static bool CanConvert(std::type_index type);
  // A value of `type` from `text`; nullopt when no converter knows `type`. Bad text fails with a
  // format error.
  static std::optional<Runtime::Value> FromText(std::string_view text, std::type_index type,
                                                const TypeResolver& types = {});
  // `value` as a value of `type`: the value itself when it already is one, numbers between
  // number types, texts through the converters, numbers and booleans to texts; nullopt otherwise.
  static std::optional<Runtime::Value> Coerce(const Runtime::Value& value, std::type_index type);
};

}  // namespace Platform::UI
