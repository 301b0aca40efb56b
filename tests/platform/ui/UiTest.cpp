/*
 * Gives a test a 400 by 300 window and drives it through pointer input. Showing content drains the
 * dispatcher, so bounds read and input sent afterwards meet a tree that has been laid out. The
 * pointer helpers pass window coordinates straight to the window's input manager.
 */
#include "tests/platform/ui/UiTest.h"

#include "platform/ui/core/Colors.h"
#include "platform/ui/media/GeneralTransform.h"

namespace Lumiva::Testing {

using namespace Platform::UI;

void UiTest::SetUp() {
  DispatcherTest::SetUp();
  window = Window::Create({400, 300});
}

void UiTest::TearDown() {
  // The reverse of SetUp: the window goes before the base class takes down what it was created on.
  window.reset();
  DispatcherTest::TearDown();
}

void UiTest::Show(std::shared_ptr<UIElement> content) {
  window->Content(std::move(content));
  dispatcher->RunUntilIdle();
}

Rect UiTest::Bounds(const UIElement& element) {
  Size size = element.RenderSize();
  return element.TransformToVisual(nullptr)->TransformBounds(Rect(0, 0, size.Width, size.Height));
}

std::shared_ptr<Border> UiTest::Box(double width, double height) {
  auto box = std::make_shared<Border>();
  box->Background(std::make_shared<SolidColorBrush>(Colors::Gray()));
  // A negative size, the default, is left unset so that layout decides it.
  if (width >= 0) box->Width(width);
  if (height >= 0) box->Height(height);
  return box;
}

void UiTest::Press(Point at, PointerButton button, std::uint32_t id, PointerDeviceType device) {
  Input().PointerPressed({id, device, at, button});
}

void UiTest::Move(Point to, std::uint32_t id, PointerDeviceType device) {
  Input().PointerMoved({id, device, to, PointerButton::None});
}

void UiTest::Release(Point at, PointerButton button, std::uint32_t id, PointerDeviceType device) {
  Input().PointerReleased({id, device, at, button});
}

void UiTest::Tap(Point at, PointerButton button) {
  Press(at, button);
  Release(at, button);
}

}  // namespace Lumiva::Testing
