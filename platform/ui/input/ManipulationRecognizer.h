#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/threading/Clock.h"
#include "platform/ui/core/Point.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/input/ManipulationModes.h"
#include "platform/ui/input/Pointer.h"

namespace Platform::UI {

class UIElement;
class Window;

// The manipulations of a window's contacts (see InputManager): each belongs to its container,
// starts past the tap slop and raises its starting, started, delta and completed events. Part of
// InputManager, which feeds it the contacts.
class ManipulationRecognizer {
 public:
  // `positionOf` gives where a contact is now.
  ManipulationRecognizer(Window& window, std::function<Point(std::uint32_t)> positionOf);
  ~ManipulationRecognizer();

  // A left press or contact at `position` on `hit`: joins the manipulation of its container, or
  // offers a new one.
  void Begin(std::uint32_t pointerId, PointerDeviceType device, Point position, const std::shared_ptr<UIElement>& hit);
  // The contact moved.
  void Update(std::uint32_t pointerId);
  // The contact lifted or was lost: its manipulation completes with its last contact.
  void RemoveContact(std::uint32_t pointerId);
  // The contact went to a drag: its manipulation ends, completed when it had started.
  void Abandon(std::uint32_t pointerId);
  // Forgets the manipulations that ended; none goes while its events are being raised.
  void Prune();
  // Ends the manipulations of containers no longer shown, without an event.
  void OnSubtreeDetached();

 private:
  struct Manipulation {
    std::weak_ptr<UIElement> source;
    std::weak_ptr<UIElement> container;
    ManipulationModes mode = ManipulationModes::None;
    PointerDeviceType device = PointerDeviceType::Mouse;
    // Where each contact went down, and where the last delta measured it.
    std::map<std::uint32_t, Point> start;
    std::map<std::uint32_t, Point> last;
    bool started = false;
    // Ended or abandoned; removed once no event is being raised for it.
    bool done = false;
    UI::ManipulationDelta cumulative;
    ManipulationVelocities velocities;
    Threading::Milliseconds lastTime{0};
  };

  Manipulation* ManipulationOf(std::uint32_t pointerId);
  void UpdateManipulation(Manipulation& manipulation);
  void CompleteManipulation(Manipulation& manipulation);
  bool IsShown(const std::shared_ptr<UIElement>& element) const;

  Window& window_;
  std::function<Point(std::uint32_t)> positionOf_;
  std::vector<std::unique_ptr<Manipulation>> manipulations_;
};

}  // namespace Platform::UI
