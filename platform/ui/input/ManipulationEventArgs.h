#pragma once

#include <memory>

#include "platform/ui/input/ManipulationModes.h"
#include "platform/ui/core/Point.h"
#include "platform/ui/input/Pointer.h"
#include "platform/ui/core/RoutedEventArgs.h"

namespace Platform::UI {

class UIElement;

// A change of a manipulation: translation in the coordinates of the container's parent (what
// the container's own render transform moves in), scale as a factor, rotation in degrees
// clockwise, expansion as the change of the contacts' mean distance.
struct ManipulationDelta {
  Point Translation;
  double Scale = 1;
  double Rotation = 0;
  double Expansion = 0;

  friend bool operator==(const ManipulationDelta&, const ManipulationDelta&) = default;
};

struct ManipulationVelocities {
  Point Linear;  // view pixels per millisecond
  double Angular = 0;
  double Expansion = 0;
};

// Common to the manipulation events: the element that takes the manipulation and the device.
class ManipulationRoutedEventArgs : public RoutedEventArgs {
 public:
  ManipulationRoutedEventArgs(std::shared_ptr<UIElement> container, UI::PointerDeviceType device)
      : container_(std::move(container)), device_(device) {}

  const std::shared_ptr<UIElement>& Container() const noexcept { return container_; }
  UI::PointerDeviceType PointerDeviceType() const noexcept { return device_; }

 protected:
  std::shared_ptr<UIElement> container_;

 private:
  UI::PointerDeviceType device_;
};

// Raised when a contact goes down on an element that takes manipulations; a handler may change
// the mode (None cancels) or the container.
class ManipulationStartingRoutedEventArgs : public ManipulationRoutedEventArgs {
 public:
  ManipulationStartingRoutedEventArgs(std::shared_ptr<UIElement> container, UI::PointerDeviceType device,
                                      ManipulationModes mode)
      : ManipulationRoutedEventArgs(std::move(container), device), mode_(mode) {}

  ManipulationModes Mode() const noexcept { return mode_; }
  void Mode(ManipulationModes value) noexcept { mode_ = value; }
  void Container(std::shared_ptr<UIElement> value) { container_ = std::move(value); }
  using ManipulationRoutedEventArgs::Container;

 private:
  ManipulationModes mode_;
};

// Base of the events of a running manipulation. Position is the contacts' centre relative to the
// container.
class ManipulationProgressRoutedEventArgs : public ManipulationRoutedEventArgs {
 public:
  ManipulationProgressRoutedEventArgs(std::shared_ptr<UIElement> container, UI::PointerDeviceType device,
                                      Point position, ManipulationDelta cumulative)
      : ManipulationRoutedEventArgs(std::move(container), device), position_(position), cumulative_(cumulative) {}

  Point Position() const noexcept { return position_; }
  const ManipulationDelta& Cumulative() const noexcept { return cumulative_; }
  // Ends the manipulation after this event: Completed follows, further movement is ignored.
  void Complete() noexcept { completeRequested_ = true; }
  bool IsCompleteRequested() const noexcept { return completeRequested_; }

 private:
  Point position_;
  ManipulationDelta cumulative_;
  bool completeRequested_ = false;
};

class ManipulationStartedRoutedEventArgs : public ManipulationProgressRoutedEventArgs {
  using ManipulationProgressRoutedEventArgs::ManipulationProgressRoutedEventArgs;
};

class ManipulationDeltaRoutedEventArgs : public ManipulationProgressRoutedEventArgs {
 public:
  ManipulationDeltaRoutedEventArgs(std::shared_ptr<UIElement> container, UI::PointerDeviceType device,
                                   Point position, ManipulationDelta delta, ManipulationDelta cumulative,
                                   ManipulationVelocities velocities)
      : ManipulationProgressRoutedEventArgs(std::move(container), device, position, cumulative),
        delta_(delta),
        velocities_(velocities) {}

  const ManipulationDelta& Delta() const noexcept { return delta_; }
  const ManipulationVelocities& Velocities() const noexcept { return velocities_; }
  bool IsInertial() const noexcept { return false; }

 private:
  ManipulationDelta delta_;
  ManipulationVelocities velocities_;
};

class ManipulationCompletedRoutedEventArgs : public ManipulationRoutedEventArgs {
 public:
  ManipulationCompletedRoutedEventArgs(std::shared_ptr<UIElement> container, UI::PointerDeviceType device,
                                       Point position, ManipulationDelta cumulative,
                                       ManipulationVelocities velocities)
      : ManipulationRoutedEventArgs(std::move(container), device),
        position_(position),
        cumulative_(cumulative),
        velocities_(velocities) {}

  Point Position() const noexcept { return position_; }
  const ManipulationDelta& Cumulative() const noexcept { return cumulative_; }
  const ManipulationVelocities& Velocities() const noexcept { return velocities_; }
  bool IsInertial() const noexcept { return false; }

 private:
  Point position_;
  ManipulationDelta cumulative_;
  ManipulationVelocities velocities_;
};

}  // namespace Platform::UI
