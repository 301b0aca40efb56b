#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/JsonException.h"
#include "platform/json/Node.h"
#include "platform/json/RawJson.h"
#include "platform/json/Writer.h"

namespace Platform::Json {

template <class T>
class Members;

// A record: a type that lists its JSON members (see Members.h).
template <class T>
concept Record = requires {
  { T::JsonMembers() } -> std::same_as<const Members<T>&>;
};

// How one kind of value is read from and written to JSON. Each Codec has
//   static T Read(const Node& node);
//   static void Write(Writer& writer, const T& value);
//   static constexpr bool Nullable;
// Nullable kinds read a JSON null as their empty value (empty text, no value, empty list, null
// pointer, a default record). A member of a kind that is not nullable (numbers, booleans, enums)
// keeps its value when the JSON holds null; an array element of such a kind fails instead.
// Specialise Codec for further kinds (dates, identifiers) in the header that declares them.
template <class T>
struct Codec;

template <>
struct Codec<bool> {
  static constexpr bool Nullable = false;
  static bool Read(const Node& node) { return node.GetBool(); }
  static void Write(Writer& writer, bool value) { writer.Bool(value); }
};

// Integers take numbers with an integral value that fits the type: 3 and 3.0, not 2.9 or "3".
template <class T>
  requires std::integral<T> && (!std::same_as<T, bool>)
struct Codec<T> {
  static constexpr bool Nullable = false;
  static T Read(const Node& node) {
    if constexpr (std::is_signed_v<T>) {
      return static_cast<T>(node.GetInteger(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else {
      return static_cast<T>(node.GetUnsigned(std::numeric_limits<T>::max()));
    }
  }
  static void Write(Writer& writer, T value) {
    if constexpr (std::is_signed_v<T>) writer.Integer(value);
    else writer.Unsigned(value);
  }
};

template <class T>
  requires std::floating_point<T>
struct Codec<T> {
  static constexpr bool Nullable = false;
  static T Read(const Node& node) {
    double value = node.GetDouble();
    if constexpr (std::same_as<T, float>) {
      if (value > std::numeric_limits<float>::max() || value < std::numeric_limits<float>::lowest()) {
        throw JsonException("The number is out of range.");
      }
    }
    return static_cast<T>(value);
  }
  static void Write(Writer& writer, T value) {
    if constexpr (std::same_as<T, float>) writer.Number(value);
    else writer.Number(static_cast<double>(value));
  }
};

// Enumerations are written as their number, as the stored files and the backend have them.
template <class T>
  requires std::is_enum_v<T>
struct Codec<T> {
  using Underlying = std::underlying_type_t<T>;
  static constexpr bool Nullable = false;
  static T Read(const Node& node) { return static_cast<T>(Codec<Underlying>::Read(node)); }
  static void Write(Writer& writer, T value) { Codec<Underlying>::Write(writer, static_cast<Underlying>(value)); }
};

template <>
struct Codec<std::string> {
  static constexpr bool Nullable = true;
  static std::string Read(const Node& node) { return node.IsNull() ? std::string() : node.GetString(); }
  static void Write(Writer& writer, const std::string& value) { writer.String(value); }
};

template <>
struct Codec<RawJson> {
  static constexpr bool Nullable = true;
  static RawJson Read(const Node& node) { return RawJson{node.ToJson()}; }
  static void Write(Writer& writer, const RawJson& value) {
    if (value.Text.empty()) writer.Null();
    else writer.Raw(value.Text);
  }
};

// std::optional tells a null text from an empty one; it writes null when it holds nothing.
template <class T>
struct Codec<std::optional<T>> {
  static constexpr bool Nullable = true;
  static std::optional<T> Read(const Node& node) {
    if (node.IsNull()) return std::nullopt;
    return Codec<T>::Read(node);
  }
  static void Write(Writer& writer, const std::optional<T>& value) {
    if (value) Codec<T>::Write(writer, *value);
    else writer.Null();
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static constexpr bool Nullable = true;
  static std::vector<T> Read(const Node& node) {
    std::vector<T> values;
    if (node.IsNull()) return values;
    std::size_t size = node.Size();
    values.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
      try {
        Node element = node.At(i);
        if (element.IsNull() && !Codec<T>::Nullable) element.Mismatch("a value");
        values.push_back(Codec<T>::Read(element));
      } catch (JsonException& error) {
        error.PrependPath("[" + std::to_string(i) + "]");
        throw;
      }
    }
    return values;
  }
  static void Write(Writer& writer, const std::vector<T>& values) {
    writer.BeginArray();
    for (const auto& value : values) Codec<T>::Write(writer, value);
    writer.EndArray();
  }
};

// Records by value: a JSON null gives a default record.
template <Record T>
struct Codec<T> {
  static constexpr bool Nullable = true;
  static T Read(const Node& node) {
    T record{};
    if (!node.IsNull()) T::JsonMembers().ReadInto(node, record);
    return record;
  }
  static void Write(Writer& writer, const T& record) { T::JsonMembers().Write(writer, record); }
};

// Records held by reference (the system's reference types).
template <Record T>
struct Codec<std::shared_ptr<T>> {
  static constexpr bool Nullable = true;
  static std::shared_ptr<T> Read(const Node& node) {
    if (node.IsNull()) return nullptr;
    auto record = std::make_shared<T>();
    T::JsonMembers().ReadInto(node, *record);
    return record;
  }
  static void Write(Writer& writer, const std::shared_ptr<T>& record) {
    if (record) T::JsonMembers().Write(writer, *record);
    else writer.Null();
  }
};

// Kinds that have a text form: T::Parse(text) reads it back and value.ToString() writes it
// (identifiers, for example). A text that Parse refuses does not fit.
template <class T>
concept TextForm = !Record<T> && requires(const T& value, std::string_view text) {
  { T::Parse(text) } -> std::same_as<T>;
  { value.ToString() } -> std::convertible_to<std::string>;
};

template <TextForm T>
struct Codec<T> {
  static constexpr bool Nullable = false;
  static T Read(const Node& node) {
    const std::string& text = node.GetString();
    try {
      return T::Parse(text);
    } catch (const Runtime::Exception& error) {
      throw JsonException("The text \"" + text + "\" does not fit: " + error.Message(), std::current_exception());
    }
  }
  static void Write(Writer& writer, const T& value) { writer.String(value.ToString()); }
};

}  // namespace Platform::Json
