#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

  // A press of a key already held, as the server's autorepeat sends it (no release between).
  void RepeatKey(unsigned hardwareCode);

  // The frames the window's display clock has run since this object was made (its update phase,
  // which runs only while something asked for a frame: a tick callback, an animation).
  std::int64_t Frames() const;
  // Asks the display clock for a frame of its own; FramesEnded() counts it once it is over. Whatever
  // the window had scheduled (a paint, a tick) happens in that frame or before it.
  void RequestFrame();
  std::int64_t FramesEnded() const;

  // The X id of this process's window titled `title` once the server has mapped it, or 0.
  static unsigned long ShownWindow(const std::string& title);
  // What a dialog of this process titled `title` shows, asked of the toolkit itself: the text of
  // its focused entry, the rows its file list holds, the files its chooser has selected.
  static std::string FocusedText(const std::string& title);
  static int ListedFiles(const std::string& title);
  static int ChosenFiles(const std::string& title);

  // Every window of the display shows at `scale` from now on, as on a screen of that density.
  static void ForceScale(int scale);

 private:
  struct Devices;
  std::unique_ptr<Devices> devices_;
};

}  // namespace Lumiva::Testing
