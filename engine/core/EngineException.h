#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Exceptions.h"

namespace Inkora {

// A failed graphics call, carrying the graphics error code.
class EngineException : public Platform::Runtime::Exception {
 public:
  EngineException(std::int32_t errorCode, std::string message);
  std::int32_t ErrorCode() const noexcept { return errorCode_; }
  PLATFORM_EXCEPTION_TYPE_NAME(EngineException)

 private:
  std::int32_t errorCode_;
};

}  // namespace Inkora
