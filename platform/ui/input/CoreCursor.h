#pragma once

#include <cstdint>

#include "platform/runtime/Object.h"

namespace Platform::UI {

// The system's pointer shapes, numbered as the platform's cursor types.
enum class CoreCursorType : std::uint8_t {
  Arrow = 0,
  Cross = 1,
  Hand = 3,
  IBeam = 5,
  SizeAll = 6,  // move
  SizeNortheastSouthwest = 7,
  SizeNorthSouth = 8,
  SizeNorthwestSoutheast = 9,
  SizeWestEast = 10,
  Wait = 13,
};

// A pointer shape a window shows; the host draws it with the desktop's cursor of that type.
class CoreCursor : public Runtime::Object {
 public:
  CoreCursor(CoreCursorType type, std::uint32_t id) : type_(type), id_(id) {}

  CoreCursorType Type() const noexcept { return type_; }
  std::uint32_t Id() const noexcept { return id_; }

 private:
  CoreCursorType type_;
  std::uint32_t id_;
};

}  // namespace Platform::UI
