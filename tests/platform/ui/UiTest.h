#pragma once

#include <memory>

#include "platform/ui/layout/Border.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/input/PointerInput.h"
#include "platform/ui/core/Rect.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/window/Window.h"
#include "tests/support/DispatcherTest.h"

namespace Lumiva::Testing {

// A headless window on the test dispatcher, with helpers to show trees and send pointer input.
class UiTest : public DispatcherTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes `content` the window's content and pumps, so layout and Loaded have run.
  void Show(std::shared_ptr<Platform::UI::UIElement> content);
  // The element's arranged bounds in window coordinates.
  static Platform::UI::Rect Bounds(const Platform::UI::UIElement& element);
  // A border that takes hits (it has a background), of a fixed size when given one.
  static std::shared_ptr<Platform::UI::Border> Box(double width = -1, double height = -1);

  Platform::UI::InputManager& Input() { return window->Input(); }
  void Press(Platform::UI::Point at, Platform::UI::PointerButton button = Platform::UI::PointerButton::Left,
             std::uint32_t id = 1, Platform::UI::PointerDeviceType device = Platform::UI::PointerDeviceType::Mouse);
  void Move(Platform::UI::Point to, std::uint32_t id = 1,
            Platform::UI::PointerDeviceType device = Platform::UI::PointerDeviceType::Mouse);
  void Release(Platform::UI::Point at, Platform::UI::PointerButton button = Platform::UI::PointerButton::Left,
               std::uint32_t id = 1, Platform::UI::PointerDeviceType device = Platform::UI::PointerDeviceType::Mouse);
  void Tap(Platform::UI::Point at, Platform::UI::PointerButton button = Platform::UI::PointerButton::Left);

  std::shared_ptr<Platform::UI::Window> window;
};

}  // namespace Lumiva::Testing
