/*
 * Grows a failure's path outward from the innermost value, rebuilding its message each time.
 */
#include "platform/json/JsonException.h"

namespace Platform::Json {

JsonException::JsonException(std::string reason, std::exception_ptr inner)
    : Exception(reason, std::move(inner)), reason_(std::move(reason)) {}

void JsonException::PrependPath(std::string_view segment) {
  std::string path(segment);
  // No dot before an index: "actions" put before "[0].type" gives "actions[0].type".
  if (!path_.empty() && path_.front() != '[') path += '.';
  path_ = path + path_;
  message_ = "At \"" + path_ + "\": " + reason_;
}

}  // namespace Platform::Json
