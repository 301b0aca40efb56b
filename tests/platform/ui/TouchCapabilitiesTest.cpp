/*
 * Checks how many touch screens CountTouchDevices finds in a text list of input devices. Device
 * builds one entry, the constants hold typical hardware, and the table joins them into lists to
 * show that screens are counted while touchpads, pens and keyboards are not.
 */
#include "platform/ui/input/TouchCapabilities.h"

#include <gtest/gtest.h>

#include <string>

using Platform::UI::TouchCapabilities;

namespace {

// One device as the kernel lists it: properties, key and absolute-axis bitmaps in hexadecimal
// words of 64 bits, most significant first.
std::string Device(const char* name, const char* properties, const char* keys, const char* absolute) {
  std::string text = "I: Bus=0018 Vendor=04f3 Product=2234 Version=0100\n";
  text += std::string("N: Name=\"") + name + "\"\n";
  text += "P: Phys=\nS: Sysfs=/devices/virtual/input/input9\nU: Uniq=\nH: Handlers=event9\n";
  text += std::string("B: PROP=") + properties + "\n";
  text += "B: EV=b\n";
  text += std::string("B: KEY=") + keys + "\n";
  // An empty string leaves the line out altogether, as for the keyboard, which has no absolute
  // axes.
  if (*absolute) text += std::string("B: ABS=") + absolute + "\n";
  // The blank line ends the entry, so entries can be joined with a plain +.
  return text + "\n";
}

const std::string MultiTouchScreen = Device("Touch Panel", "2", "400 0 0 0 0 0", "3273800000000003");
const std::string SingleTouchScreen = Device("Resistive Panel", "2", "400 0 0 0 0 0", "3");
const std::string TouchPad = Device("Touchpad", "5", "e520 10000 0 0 0 0", "660800011000003");
const std::string PenDisplay = Device("Pen Display", "2", "1c03 0 0 0 0 0", "1000d000003");
const std::string Keyboard = Device("Keyboard", "0", "402000000 3803078f800d001 feffffdfffefffff fffffffffffffffe", "");

}  // namespace

TEST(TouchCapabilitiesTest, OnlyScreensTouchedDirectlyCount) {
  struct Case {
    std::string devices;
    int touchScreens;
  };
  // In the first "Broken" row the axes of MultiTouchScreen are enough without readable keys. In
  // the second, keys and axes match MultiTouchScreen, yet unreadable properties alone bring the
  // count to 0.
  const Case cases[] = {
      {"", 0},
      {MultiTouchScreen, 1},
      {SingleTouchScreen, 1},
      {TouchPad, 0},
      {PenDisplay, 0},
      {Keyboard, 0},
      {Keyboard + TouchPad + MultiTouchScreen + PenDisplay + SingleTouchScreen, 2},
      // The last device needs no blank line after it.
      {Keyboard + MultiTouchScreen.substr(0, MultiTouchScreen.size() - 1), 1},
      // Bitmaps that do not read count as empty.
      {Device("Broken", "2", "zz", "3273800000000003"), 1},
      {Device("Broken", "x", "400 0 0 0 0 0", "3273800000000003"), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TouchCapabilities::CountTouchDevices(c.devices), c.touchScreens) << c.devices;
}
