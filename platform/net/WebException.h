#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Exceptions.h"

namespace Platform::Net {

// Why a web request failed. The values are the ones callers of web requests know.
enum class WebExceptionStatus : std::int32_t {
  Success = 0,
  UnknownError = 16,
};

class WebException : public Runtime::Exception {
 public:
  explicit WebException(std::string message, WebExceptionStatus status = WebExceptionStatus::UnknownError,
                        std::exception_ptr inner = nullptr)
      : Exception(std::move(message), std::move(inner)), status_(status) {}

  WebExceptionStatus Status() const noexcept { return status_; }
  PLATFORM_EXCEPTION_TYPE_NAME(WebException)

 private:
  WebExceptionStatus status_;
};

}  // namespace Platform::Net
