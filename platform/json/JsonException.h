#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Exceptions.h"

namespace Platform::Json {

// Malformed JSON, or a value that does not fit the member it is read into. Path() names where:
// members joined by ".", array elements as "[index]", e.g. "data.actions[0].type".
class JsonException : public Runtime::Exception {
 public:
  explicit JsonException(std::string reason, std::exception_ptr inner = nullptr);

  const std::string& Reason() const noexcept { return reason_; }
  const std::string& Path() const noexcept { return path_; }
  // Called while the failure travels out of nested members: "type", then "[0]", then "actions".
  void PrependPath(std::string_view segment);

  PLATFORM_EXCEPTION_TYPE_NAME(JsonException)

 private:
  std::string reason_;
  std::string path_;
};

}  // namespace Platform::Json
