#pragma once

#include <string>

namespace Platform::Json {

// A member whose JSON value is kept as it came (the "array of any values" members): compact JSON
// text, "null" for a JSON null; empty only when nothing was read, and then written as null.
struct RawJson {
  std::string Text;

  friend bool operator==(const RawJson&, const RawJson&) = default;
};

}  // namespace Platform::Json
