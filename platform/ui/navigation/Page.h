#pragma once

#include <memory>

#include "platform/ui/core/UserControl.h"

namespace Platform::UI {

class Frame;
class NavigatingCancelEventArgs;
class NavigationEventArgs;

// Content a frame navigates to. A page type is navigable once registered for reflection with
// Page (or a page class) as its base and a public parameterless constructor.
class Page : public UserControl {
 public:
  Page();
  ~Page() override;

  // The frame showing the page; null before the navigation to it and after the one away.
  std::shared_ptr<UI::Frame> Frame() const { return frame_.lock(); }

 protected:
  // After the page became the frame's content; the argument carries the navigation parameter.
  virtual void OnNavigatedTo(const NavigationEventArgs& args);
  // Before the frame leaves the page; setting Cancel keeps it.
  virtual void OnNavigatingFrom(NavigatingCancelEventArgs& args);
  // After the frame left the page for another.
  virtual void OnNavigatedFrom(const NavigationEventArgs& args);

 private:
  friend class UI::Frame;
  std::weak_ptr<UI::Frame> frame_;
};

}  // namespace Platform::UI
