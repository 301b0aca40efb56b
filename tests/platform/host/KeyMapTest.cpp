/*
 * Pins down two pieces of input translation: X key symbols to virtual keys, and wheel reports to
 * whole notch units, where one full step is 120. The wheel tests share one accumulator across
 * their lines, so each expected value depends on the calls before it and the lines can't be
 * reordered freely.
 */
#include "platform/host/KeyMap.h"

// X key symbols are the desktop key values the host maps.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/host/WheelAccumulator.h"

using Platform::Host::VirtualKeyFromKeyValue;
using Platform::UI::VirtualKey;

namespace {

TEST(KeyMapTest, KeyValuesMapToVirtualKeysAndUnknownOnesAreDropped) {
  struct Case {
    unsigned keyValue;
    std::optional<VirtualKey> key;
  };
  const Case cases[] = {
      {XK_a, VirtualKey::A},           {XK_Z, VirtualKey::Z},
      {XK_0, VirtualKey::Number0},     {XK_9, VirtualKey::Number9},
      {XK_KP_0, VirtualKey::NumberPad0}, {XK_KP_9, VirtualKey::NumberPad9},
      {XK_KP_Divide, VirtualKey::Divide}, {XK_KP_Enter, VirtualKey::Enter},
      {XK_KP_Home, VirtualKey::Home},  {XK_F1, VirtualKey::F1},
      {XK_F12, VirtualKey::F12},       {XK_Left, VirtualKey::Left},
      {XK_Down, VirtualKey::Down},     {XK_Page_Up, VirtualKey::PageUp},
      {XK_Page_Down, VirtualKey::PageDown}, {XK_Insert, VirtualKey::Insert},
      {XK_Delete, VirtualKey::Delete}, {XK_BackSpace, VirtualKey::Back},
      {XK_ISO_Left_Tab, VirtualKey::Tab}, {XK_Return, VirtualKey::Enter},
      {XK_Escape, VirtualKey::Escape}, {XK_space, VirtualKey::Space},
      {XK_Shift_L, VirtualKey::LeftShift}, {XK_Shift_R, VirtualKey::RightShift},
      {XK_Control_L, VirtualKey::LeftControl}, {XK_Control_R, VirtualKey::RightControl},
      {XK_Alt_L, VirtualKey::Menu},    {XK_Alt_R, VirtualKey::Menu},
      {XK_Super_L, VirtualKey::LeftWindows}, {XK_Super_R, VirtualKey::RightWindows},
      {XK_Caps_Lock, VirtualKey::CapitalLock}, {XK_Num_Lock, VirtualKey::NumberKeyLock},
      {XK_F13, std::nullopt},          {XK_eacute, std::nullopt},
      {XK_exclam, std::nullopt},       {XK_VoidSymbol, std::nullopt},
  };
  // The failing symbol is printed in hexadecimal, the form keysymdef.h lists them in.
  for (const auto& [keyValue, key] : cases) EXPECT_EQ(VirtualKeyFromKeyValue(keyValue), key) << std::hex << keyValue;
}

TEST(WheelAccumulatorTest, SmoothDeltasAddUpOnTheNotchScale) {
  Platform::Host::WheelAccumulator wheel;
  // The desktop counts up as negative.
  EXPECT_EQ(wheel.Step(-1), 120);
  EXPECT_EQ(wheel.Step(1), -120);
  // Towards the user is negative; fractions carry over to the next report.
  EXPECT_EQ(wheel.AddSmooth(1.0), -120);
  EXPECT_EQ(wheel.AddSmooth(-0.004), 0);
  // The last report left 0.004 * 120 = 0.48 behind; this one adds 0.6, so 1.08 gives 1 and keeps
  // 0.08.
  EXPECT_EQ(wheel.AddSmooth(-0.005), 1);
  EXPECT_EQ(wheel.AddSmooth(-0.25), 30);
  wheel.Reset();
  EXPECT_EQ(wheel.AddSmooth(0.001), 0);
  EXPECT_EQ(wheel.AddSmooth(0.001), 0);
}

TEST(WheelAccumulatorTest, TheSidewaysWheelCountsToTheRightAsPositive) {
  Platform::Host::WheelAccumulator wheel(Platform::UI::Orientation::Horizontal);
  EXPECT_EQ(wheel.Step(1), 120);
  EXPECT_EQ(wheel.Step(-1), -120);
  EXPECT_EQ(wheel.AddSmooth(0.004), 0);
  EXPECT_EQ(wheel.AddSmooth(0.005), 1);
  // The 0.08 left over meets -30, and -29.92 is cut towards zero to -29. The remaining -0.92 joins
  // the next -120, which still gives -120.
  EXPECT_EQ(wheel.AddSmooth(-0.25), -29);
  EXPECT_EQ(wheel.AddSmooth(-1.0), -120);
}

}  // namespace
