#pragma once

#include <cstdint>

namespace Platform::UI {

enum class PointerDeviceType { Touch = 0, Pen = 1, Mouse = 2 };

// One pointing contact: a mouse, a pen, or one finger.
struct Pointer {
  std::uint32_t PointerId = 0;
  UI::PointerDeviceType PointerDeviceType = UI::PointerDeviceType::Mouse;
  bool IsInContact = false;
  bool IsInRange = true;

  friend bool operator==(const Pointer&, const Pointer&) = default;
};

}  // namespace Platform::UI
