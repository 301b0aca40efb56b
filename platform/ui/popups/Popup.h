#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/core/FrameworkElement.h"

namespace Platform::UI {

class Window;

// Shows its child in the window's popup layer, above the content, while IsOpen: at the offsets
// from the popup's own place when the popup is shown in a tree, else from the window's corner.
// A light-dismissed popup closes on a press outside its child (which goes no further) and on
// Escape. It closes when it leaves its tree.
class Popup : public FrameworkElement {
 public:
  Popup();
  ~Popup() override;

  std::shared_ptr<UIElement> Child() const;
  void Child(std::shared_ptr<UIElement> value);
  bool IsOpen() const;
  // Opening fails with an invalid-operation error when there is no window to show it in.
  void IsOpen(bool value);
  bool IsLightDismissEnabled() const;
  void IsLightDismissEnabled(bool value);
  double HorizontalOffset() const;
  void HorizontalOffset(double value);
  double VerticalOffset() const;
  void VerticalOffset(double value);

  static const DependencyProperty& ChildProperty();
  static const DependencyProperty& IsOpenProperty();
  static const DependencyProperty& IsLightDismissEnabledProperty();
  static const DependencyProperty& HorizontalOffsetProperty();
  static const DependencyProperty& VerticalOffsetProperty();

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> Opened;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> Closed;

 protected:
  Size MeasureOverride(Size availableSize) override;
  Size ArrangeOverride(Size finalSize) override;
  void OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
  void OnLoadedStateChanged(bool loaded) override;
  void OnLayoutUpdated() override;

 private:
  Window* TargetWindow() const;
  Point Position() const;
  void Open(bool raise);
  void Close(bool raise);

  // The element the popup layer holds: the child, kept there while open.
  std::shared_ptr<UIElement> shown_;
  std::weak_ptr<Window> window_;
};

}  // namespace Platform::UI
