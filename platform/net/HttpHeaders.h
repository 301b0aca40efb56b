#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Net {

// Header fields in the order they were added; names compare without regard to case.
class HttpHeaders {
 public:
  using Field = std::pair<std::string, std::string>;

  // Refuses a name that is not an HTTP token and a value holding CR, LF or NUL (they would let the
  // value start a header or a request of its own) with an argument error.
  void Add(std::string name, std::string value);
  // Add, replacing every field of that name.
  void Set(std::string name, std::string value);
  bool Remove(std::string_view name);
  bool Contains(std::string_view name) const;
  // The first value of the name.
  std::optional<std::string> TryGetValue(std::string_view name) const;
  std::vector<std::string> GetValues(std::string_view name) const;

  const std::vector<Field>& Fields() const { return fields_; }
  bool Empty() const { return fields_.empty(); }

  static bool IsValidName(std::string_view name);
  // Header names compare without regard to ASCII case.
  static bool SameName(std::string_view a, std::string_view b);
  static bool IsValidValue(std::string_view value);

 private:
  std::vector<Field> fields_;
};

}  // namespace Platform::Net
