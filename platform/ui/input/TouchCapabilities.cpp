/*
 * Counts touch screens by parsing the text in which Linux lists its input devices. TouchPresent
 * reads the file and hands the text to CountTouchDevices, which collects the bitmaps of one device
 * until a blank line and then asks whether they describe a touch screen. Parsing works on any
 * text, so it can run without the real file.
 */
#include "platform/ui/input/TouchCapabilities.h"

#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Platform::UI {

namespace {

// Bit numbers of the kernel's input interface (linux/input-event-codes.h).
constexpr unsigned InputPropDirect = 0x01;
constexpr unsigned AbsX = 0x00;
constexpr unsigned AbsMtPositionX = 0x35;
constexpr unsigned BtnToolPen = 0x140;
constexpr unsigned BtnTouch = 0x14a;

// A capability bitmap as the list writes it: hexadecimal words of the kernel's `long`, most
// significant first.
class Bitmap {
 public:
  Bitmap() = default;
  explicit Bitmap(std::string_view text) {
    std::istringstream words{std::string(text)};
    std::string word;
    while (words >> word) {
      try {
        // The text starts with the highest word, so inserting at the front leaves the lowest at
        // index 0: "3 0" is stored as 0, 3.
        words_.insert(words_.begin(), std::stoull(word, nullptr, 16));
      } catch (const std::exception&) {
        // A word that is not hexadecimal or is too large empties the bitmap, so every bit reads as
        // unset.
        words_.clear();
        return;
      }
    }
  }

  bool Has(unsigned bit) const {
    constexpr unsigned WordBits = sizeof(long) * CHAR_BIT;
    // With a 64-bit long, BtnTouch (330) is bit 10 of word 5. Bits beyond the words listed read as
    // unset.
    std::size_t index = bit / WordBits;
    return index < words_.size() && (words_[index] >> (bit % WordBits)) & 1u;
  }

 private:
  std::vector<std::uint64_t> words_;  // least significant first
};

struct Device {
  Bitmap properties;
  Bitmap absolute;
  Bitmap keys;

  bool IsTouchScreen() const {
    if (!properties.Has(InputPropDirect) || !absolute.Has(AbsX)) return false;
    // A multi-touch axis settles it; otherwise the device needs the touch key and must lack the
    // pen tool.
    if (absolute.Has(AbsMtPositionX)) return true;
    return keys.Has(BtnTouch) && !keys.Has(BtnToolPen);
  }
};

}  // namespace

int TouchCapabilities::CountTouchDevices(std::string_view inputDevices) {
  int count = 0;
  Device device;
  bool inDevice = false;
  // Resetting the device keeps one entry's bitmaps from leaking into the next, and inDevice makes
  // repeated blank lines harmless.
  auto finish = [&] {
    if (inDevice && device.IsTouchScreen()) ++count;
    device = Device();
    inDevice = false;
  };
  std::istringstream lines{std::string(inputDevices)};
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) {
      finish();
      continue;
    }
    inDevice = true;
    auto equals = line.find('=');
    if (!line.starts_with("B: ") || equals == std::string::npos) continue;
    // For "B: PROP=2" the name is the four characters after the prefix, and the bits are "2",
    // which sets InputPropDirect.
    std::string_view name = std::string_view(line).substr(3, equals - 3);
    std::string_view bits = std::string_view(line).substr(equals + 1);
    if (name == "PROP") device.properties = Bitmap(bits);
    else if (name == "ABS") device.absolute = Bitmap(bits);
    else if (name == "KEY") device.keys = Bitmap(bits);
  }
  // The last device may not be followed by a blank line.
  finish();
  return count;
}

int TouchCapabilities::TouchPresent() {
  std::ifstream file("/proc/bus/input/devices");
  if (!file) return 0;
  std::stringstream text;
  text << file.rdbuf();
  return CountTouchDevices(text.str());
}

}  // namespace Platform::UI
