/*
 * Turns pointer and key input into clicks and ties them to an optional command. A press captures
 * the pointer, the release decides by its position whether to click, and a lost capture cancels
 * the press; Enter and Space click at once. Each way ends in OnClick, which raises Click before it
 * runs the command. A new command or parameter, or the command's own CanExecuteChanged, refreshes
 * commandAllows_, which gates input and focus.
 */
#include "platform/ui/controls/ButtonBase.h"

#include "platform/runtime/ICommand.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

namespace {
// Null both for a null pointer and for an object that is not a command, so callers treat the two
// alike.
Runtime::ICommand* AsCommand(const std::shared_ptr<Runtime::Object>& object) {
  return dynamic_cast<Runtime::ICommand*>(object.get());
}
}  // namespace

PLATFORM_UI_PROPERTY(ButtonBase, std::shared_ptr<Runtime::Object>, Command, PropertyMetadata())
PLATFORM_UI_PROPERTY(ButtonBase, Runtime::Value, CommandParameter, PropertyMetadata())

ButtonBase::ButtonBase() = default;

ButtonBase::~ButtonBase() {
  // The command may live on, and would otherwise keep the handler of a button that is gone.
  if (auto command = AsCommand(Command())) command->CanExecuteChanged().remove(commandToken_);
}

void ButtonBase::OnClick() {
  RoutedEventArgs args;
  args.OriginalSource(shared_from_this());
  Click(shared_from_this(), args);
  // Command and parameter are read after the Click handlers have run, so a handler can still
  // change them. CanExecute is asked afresh instead of using the stored commandAllows_.
  if (auto command = AsCommand(Command()); command && command->CanExecute(CommandParameter()))
    command->Execute(CommandParameter());
}

void ButtonBase::OnPointerPressed(PointerRoutedEventArgs& args) {
  ContentControl::OnPointerPressed(args);
  auto self = std::static_pointer_cast<UIElement>(shared_from_this());
  if (args.Handled() || !args.GetCurrentPoint(self).Properties.IsLeftButtonPressed) return;
  args.Handled(true);
  // When the capture is refused the press does not count, and the release that follows is no
  // click.
  pressed_ = CapturePointer(args.Pointer());
}

void ButtonBase::OnPointerReleased(PointerRoutedEventArgs& args) {
  ContentControl::OnPointerReleased(args);
  if (!pressed_) return;
  // Cleared before the capture is released and the click handlers run, so that they do not meet a
  // press that is still open.
  pressed_ = false;
  auto self = std::static_pointer_cast<UIElement>(shared_from_this());
  // Measured from the button's own corner, edges included: on a button of 80 by 30 a release at
  // (80, 30) clicks and one at (81, 10) does not.
  Point at = args.GetCurrentPoint(self).Position;
  ReleasePointerCapture(args.Pointer());
  args.Handled(true);
  // Released away from the button: the user changed their mind.
  if (at.X >= 0 && at.Y >= 0 && at.X <= RenderSize().Width && at.Y <= RenderSize().Height) OnClick();
}

void ButtonBase::OnPointerCaptureLost(PointerRoutedEventArgs& args) {
  ContentControl::OnPointerCaptureLost(args);
  pressed_ = false;
}

void ButtonBase::OnKeyDown(KeyRoutedEventArgs& args) {
  ContentControl::OnKeyDown(args);
  if (args.Handled() || (args.Key() != VirtualKey::Enter && args.Key() != VirtualKey::Space)) return;
  args.Handled(true);
  OnClick();
}

void ButtonBase::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  ContentControl::OnPropertyChanged(args);
  if (&args.Property() == &CommandProperty()) {
    // The old command has to come from the arguments, because Command() already returns the new
    // one.
    WatchCommand(args.OldValue().As<std::shared_ptr<Runtime::Object>>());
    UpdateCommandState();
  } else if (&args.Property() == &CommandParameterProperty()) {
    UpdateCommandState();
  }
}

void ButtonBase::WatchCommand(const std::shared_ptr<Runtime::Object>& previous) {
  if (auto command = AsCommand(previous)) command->CanExecuteChanged().remove(commandToken_);
  // Without a new command no token of the old one may stay behind for a later remove.
  commandToken_ = {};
  if (auto command = AsCommand(Command())) {
    // The command may outlive the button: the handler holds it weakly.
    std::weak_ptr<Runtime::Object> weak = weak_from_this();
    commandToken_ = command->CanExecuteChanged().add([weak](const auto&, const auto&) {
      if (auto self = std::static_pointer_cast<ButtonBase>(weak.lock())) self->UpdateCommandState();
    });
  }
}

void ButtonBase::UpdateCommandState() {
  auto command = AsCommand(Command());
  // No command means clicks are allowed, so taking away a command that refused enables the button
  // again.
  commandAllows_ = !command || command->CanExecute(CommandParameter());
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ButtonBase) {
  using namespace Platform::UI;
  using B = ButtonBase;
  type.Base<ContentControl>();
  RegisterProperty(type, B::CommandProperty(), &B::Command, &B::Command);
  RegisterProperty(type, B::CommandParameterProperty(), &B::CommandParameter, &B::CommandParameter);
}
