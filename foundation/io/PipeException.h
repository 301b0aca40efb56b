#pragma once

#include <exception>
#include <string>

#include "platform/runtime/Exceptions.h"

namespace Lumiva::IO {

// A typed pipe met an object of another type; the conversion failure is inside.
class PipeException : public Platform::Runtime::Exception {
 public:
  PipeException(std::string msg, std::exception_ptr innerException)
      : Exception(std::move(msg), std::move(innerException)) {}
  PLATFORM_EXCEPTION_TYPE_NAME(PipeException)
};

}  // namespace Lumiva::IO
