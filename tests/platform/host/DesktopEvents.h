#pragma once

#include <cstdint>
#include <memory>

namespace Lumiva::Testing {

// Input the virtual server has no device for (touch screens, pens, touchpads), put into this
// process's desktop queue for a shown host window the way the server's events arrive, so the host
// takes them as it takes real ones. Positions are in view pixels. GTK's headers stay in the .cpp.
class DesktopEvents {
 public:
  // `window`: the shown window's native id.
  explicit DesktopEvents(unsigned long window);
  ~DesktopEvents();
  DesktopEvents(const DesktopEvents&) = delete;
  DesktopEvents& operator=(const DesktopEvents&) = delete;

  enum class Touch { Begin, Update, End, Cancel };
  void Finger(Touch phase, int sequence, double x, double y);

  enum class PenEnd { Tip, Eraser };
  // Button 1 is the contact with the screen, 2 and 3 the barrel buttons.
  void PenButton(PenEnd end, bool press, int button, double x, double y, double pressure);
  void PenMove(PenEnd end, double x, double y, double pressure);

  // A touchpad's scroll in fractions of a notch, positive down and to the right.
  void SmoothScroll(double x, double y, double across, double down);

  // The frames the window's display clock has run since this object was made.
  std::int64_t Frames() const;

  // Every window of the display shows at `scale` from now on, as on a screen of that density.
  static void ForceScale(int scale);

 private:
  struct Devices;
  std::unique_ptr<Devices> devices_;
};

}  // namespace Lumiva::Testing
