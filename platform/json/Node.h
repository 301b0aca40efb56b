#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Platform::Json {

// A read-only view of one value of a parsed Document, valid while the Document lives. It keeps
// the JSON library out of the headers that records include. Typed reads fail with a
// JsonException naming what was expected and what was found.
class Node {
 public:
  enum class Kind { Null, Boolean, Integer, Float, String, Array, Object };

  Kind GetKind() const noexcept;
  bool IsNull() const noexcept { return GetKind() == Kind::Null; }
  // "null", "a boolean", "a number", "a string", "an array" or "an object", for messages.
  std::string_view KindName() const noexcept;

  bool GetBool() const;
  // A number with an integral value (3 or 3.0) inside [min, max].
  std::int64_t GetInteger(std::int64_t min, std::int64_t max) const;
  std::uint64_t GetUnsigned(std::uint64_t max) const;
  // Any number, integers included.
  double GetDouble() const;
  const std::string& GetString() const;

  // Elements of an array.
  std::size_t Size() const;
  Node At(std::size_t index) const;

  // Members of an object, in document order.
  std::size_t MemberCount() const;
  std::pair<std::string_view, Node> MemberAt(std::size_t index) const;
  // The member of exactly this name.
  std::optional<Node> Find(std::string_view name) const;

  // Compact JSON text of this value.
  std::string ToJson() const;

  // A failure for this value: "expected <expected>, found <KindName()>".
  [[noreturn]] void Mismatch(std::string_view expected) const;

 private:
  friend class Document;
  explicit Node(const void* value) noexcept : value_(value) {}
  const void* value_;
};

}  // namespace Platform::Json
