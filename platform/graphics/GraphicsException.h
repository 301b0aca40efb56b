#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Exceptions.h"

namespace Platform::Graphics {

// Result codes in the HRESULT form the engine passes on unchanged.
namespace ErrorCode {
inline constexpr std::int32_t Fail = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t NotImplemented = static_cast<std::int32_t>(0x80004001u);
inline constexpr std::int32_t NullPointer = static_cast<std::int32_t>(0x80004003u);
inline constexpr std::int32_t InvalidArgument = static_cast<std::int32_t>(0x80070057u);
inline constexpr std::int32_t OutOfMemory = static_cast<std::int32_t>(0x8007000Eu);
inline constexpr std::int32_t FileNotFound = static_cast<std::int32_t>(0x80070002u);
// A call made in the wrong drawing state (draw outside BeginDraw, map twice, use an open path).
inline constexpr std::int32_t WrongState = static_cast<std::int32_t>(0x88990001u);
// Drawing without a target.
inline constexpr std::int32_t NoTarget = static_cast<std::int32_t>(0x88990002u);
inline constexpr std::int32_t MaximumSizeExceeded = static_cast<std::int32_t>(0x8899000Fu);
// A buffer too small for the value asked for.
inline constexpr std::int32_t InsufficientBuffer = static_cast<std::int32_t>(0x8007007Au);
// An effect created by an id nobody registered.
inline constexpr std::int32_t EffectNotRegistered = static_cast<std::int32_t>(0x88990028u);
}  // namespace ErrorCode

// Every failure of this module is a GraphicsException: bad arguments, wrong states and failing
// library calls alike, so that the engine can wrap any of them with the code it carries.
class GraphicsException : public Runtime::Exception {
 public:
  GraphicsException(std::int32_t code, std::string message);
  std::int32_t Code() const noexcept { return code_; }
  PLATFORM_EXCEPTION_TYPE_NAME(GraphicsException)

 private:
  std::int32_t code_;
};

}  // namespace Platform::Graphics
