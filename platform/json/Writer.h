#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Json {

// Writes compact JSON (no white space) as UTF-8 without a byte-order mark. Non-ASCII text is
// written as it is; quotes, backslashes and control characters are escaped, and with
// EscapeSlashes every "/" is written "\/" as the declared-member file format has it.
class Writer {
 public:
  enum class Slashes { Plain, Escaped };

  explicit Writer(Slashes slashes = Slashes::Plain);

  void Null();
  void Bool(bool value);
  void Integer(std::int64_t value);
  void Unsigned(std::uint64_t value);
  // The shortest text that reads back as the same value; not-finite numbers have no JSON form
  // and fail with a JsonException.
  void Number(double value);
  void Number(float value);
  // Text that is not valid UTF-8 fails with a JsonException.
  void String(std::string_view text);

  void BeginObject();
  void Key(std::string_view name);
  void EndObject();
  void BeginArray();
  void EndArray();

  // One complete JSON value given as text; it is checked, and its slashes follow the writer's rule.
  void Raw(std::string_view json);

  const std::string& Text() const noexcept { return out_; }
  std::string Take() noexcept { return std::move(out_); }

 private:
  void BeforeValue();
  void Quoted(std::string_view text);

  std::string out_;
  Slashes slashes_;
  std::vector<bool> firstInLevel_;
  bool afterKey_ = false;
};

}  // namespace Platform::Json
