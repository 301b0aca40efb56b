#pragma once

#include <memory>
#include <optional>

#include "platform/runtime/Event.h"
#include "platform/ui/core/DependencyObject.h"
#include "platform/ui/core/Point.h"

namespace Platform::UI {

class FrameworkElement;
class UIElement;
class Window;

enum class FlyoutPlacementMode { Top, Bottom, Left, Right, Full, Auto };

// Light-dismissed content shown next to an element of the window, in its popup layer: a tap
// outside closes it and goes no further, and so does Escape. Pointer input over
// OverlayInputPassThroughElement passes through while it is open.
class FlyoutBase : public DependencyObject {
 public:
  ~FlyoutBase() override;

  FlyoutPlacementMode Placement() const;
  void Placement(FlyoutPlacementMode value);
  std::shared_ptr<UIElement> OverlayInputPassThroughElement() const;
  void OverlayInputPassThroughElement(std::shared_ptr<UIElement> value);
  static const DependencyProperty& PlacementProperty();
  static const DependencyProperty& OverlayInputPassThroughElementProperty();

  // The element it was last shown at.
  std::shared_ptr<UIElement> Target() const { return target_.lock(); }
  bool IsOpen() const;

  // Next to `target` by Placement. Fails with an invalid-operation error, changing nothing, when
  // `target` is not shown in a window.
  void ShowAt(const std::shared_ptr<UIElement>& target);
  // With its top-left corner at `position`, in `target`'s coordinates.
  void ShowAt(const std::shared_ptr<UIElement>& target, Point position);
  void Hide();

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> Opening;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> Opened;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> Closed;

 protected:
  FlyoutBase();

  // What the popup layer shows; asked once and kept.
  virtual std::shared_ptr<FrameworkElement> CreatePresenter() = 0;
  // Before each showing, after Opening.
  virtual void OnOpening() {}
  // Before the presenter leaves the popup layer.
  virtual void OnClosing() {}
  const std::shared_ptr<FrameworkElement>& Presenter();

 private:
  void Show(const std::shared_ptr<UIElement>& target, std::optional<Point> position);
  Point Place(const UIElement& target, std::optional<Point> position) const;

  std::shared_ptr<FrameworkElement> presenter_;
  std::weak_ptr<UIElement> target_;
  std::weak_ptr<Window> window_;
};

// A flyout that shows one element.
class Flyout : public FlyoutBase {
 public:
  Flyout();
  std::shared_ptr<UIElement> Content() const { return content_; }
  void Content(std::shared_ptr<UIElement> value);

 protected:
  std::shared_ptr<FrameworkElement> CreatePresenter() override;

 private:
  std::shared_ptr<UIElement> content_;
};

}  // namespace Platform::UI
