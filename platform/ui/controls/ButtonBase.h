#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/core/ContentControl.h"

namespace Platform::UI {

class RoutedEventArgs;

// A control that the user presses: a press and release over it (each one, however quick), or Enter or Space while it has the focus, clicks it.
// With a command it runs the command and takes no input while the command cannot execute.
class ButtonBase : public ContentControl {
 public:
  ~ButtonBase() override;

  // A Runtime::ICommand; other objects are kept and ignored.
  std::shared_ptr<Runtime::Object> Command() const;
  void Command(std::shared_ptr<Runtime::Object> value);
  Runtime::Value CommandParameter() const;
  void CommandParameter(Runtime::Value value);

  static const DependencyProperty& CommandProperty();
  static const DependencyProperty& CommandParameterProperty();

  // False while the command says it cannot execute.
  bool CanClick() const noexcept { return commandAllows_; }

  RoutedEvent<RoutedEventArgs> Click;

 protected:
  ButtonBase();

  virtual void OnClick();
  bool AcceptsInput() const override { return Control::AcceptsInput() && commandAllows_; }
  bool IsFocusable() const override { return Control::IsFocusable() && commandAllows_; }
  void OnPointerPressed(PointerRoutedEventArgs& args) override;
  void OnPointerReleased(PointerRoutedEventArgs& args) override;
  void OnPointerCaptureLost(PointerRoutedEventArgs& args) override;
  void OnKeyDown(KeyRoutedEventArgs& args) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;

 private:
  void WatchCommand(const std::shared_ptr<Runtime::Object>& previous);
  void UpdateCommandState();

  bool commandAllows_ = true;
  bool pressed_ = false;
  Runtime::EventToken commandToken_{};
};

}  // namespace Platform::UI
