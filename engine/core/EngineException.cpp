/*
 * Passes the message to the runtime exception and keeps the code.
 */
#include "engine/core/EngineException.h"

namespace Inkora {

EngineException::EngineException(std::int32_t errorCode, std::string message)
    : Platform::Runtime::Exception(std::move(message)), errorCode_(errorCode) {}

}  // namespace Inkora
