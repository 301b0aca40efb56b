/*
 * Builds the exception: the message goes to the base, the code stays here.
 */
#include "platform/graphics/GraphicsException.h"

namespace Platform::Graphics {

GraphicsException::GraphicsException(std::int32_t code, std::string message)
    : Runtime::Exception(std::move(message)), code_(code) {}

}  // namespace Platform::Graphics
