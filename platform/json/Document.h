#pragma once

#include <memory>
#include <string_view>

#include "platform/json/Node.h"

namespace Platform::Json {

// A parsed JSON text. Input bytes are UTF-8, with or without a byte-order mark; a UTF-16 or UTF-32
// byte-order mark selects that encoding instead. Text that is empty or only white space gives an
// empty document. Malformed text, invalid encoding and nesting deeper than MaxDepth fail with a
// JsonException.
class Document {
 public:
  static constexpr int MaxDepth = 128;

  static Document Parse(std::string_view bytes);

  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  ~Document();

  bool IsEmpty() const noexcept;
  // The top value; IsEmpty() must be false.
  Node Root() const;

 private:
  struct Impl;
  explicit Document(std::unique_ptr<Impl> impl) noexcept;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Json
