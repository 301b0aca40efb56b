#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Codec.h"
#include "platform/json/Document.h"
#include "platform/json/Members.h"

// Reading and writing records and plain values as JSON.
//
//   std::string text = Platform::Json::Serialize(entry);
//   std::optional<Entry> back = Platform::Json::Deserialize<Entry>(text);
//
// Deserialize gives nothing for an empty text or a JSON null and throws JsonException for
// malformed JSON or a value that does not fit; it never gives a half-read record.
namespace Platform::Json {

struct WriteOptions {
  // "/" as "\/": by default only for records whose policy is DataMembers.
  std::optional<bool> escapeSlashes = std::nullopt;
  // Members of the top record left out, by their JSON names (a secret kept elsewhere).
  std::vector<std::string> exclude = {};
};

namespace detail {
template <class T>
struct RecordOf {
  using Type = void;
};
template <Record T>
struct RecordOf<T> {
  using Type = T;
};
template <Record T>
struct RecordOf<std::shared_ptr<T>> {
  using Type = T;
};
}  // namespace detail

template <class T>
std::string Serialize(const T& value, const WriteOptions& options = {}) {
  using R = typename detail::RecordOf<T>::Type;
  bool escape = false;
  if constexpr (!std::is_void_v<R>) escape = R::JsonMembers().GetPolicy() == Policy::DataMembers;
  if (options.escapeSlashes) escape = *options.escapeSlashes;
  Writer writer(escape ? Writer::Slashes::Escaped : Writer::Slashes::Plain);
  if constexpr (Record<T>) {
    T::JsonMembers().Write(writer, value, options.exclude);
  } else if constexpr (!std::is_void_v<R>) {
    if (value) R::JsonMembers().Write(writer, *value, options.exclude);
    else writer.Null();
  } else {
    Codec<T>::Write(writer, value);
  }
  return writer.Take();
}

template <class T>
std::optional<T> Deserialize(std::string_view bytes) {
  auto document = Document::Parse(bytes);
  if (document.IsEmpty() || document.Root().IsNull()) return std::nullopt;
  return Codec<T>::Read(document.Root());
}

// Reads into an existing record (one that cannot be copied or moved). False, and the record
// untouched, for an empty text or a JSON null; on a JsonException the record may be partly read.
template <Record T>
bool Populate(std::string_view bytes, T& record) {
  auto document = Document::Parse(bytes);
  if (document.IsEmpty() || document.Root().IsNull()) return false;
  T::JsonMembers().ReadInto(document.Root(), record);
  return true;
}

}  // namespace Platform::Json
