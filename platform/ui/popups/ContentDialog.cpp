/*
 * Runs a modal dialog from ShowAsync to the result its task delivers. ShowAsync wraps the dialog
 * in a border, opens that as a modal layer and moves the focus in. A button press goes through
 * PressAsync, then CloseAsync, and either may be cancelled or delayed by handlers; Hide and a
 * dismissal start at CloseAsync. Finish undoes the setup and completes the task. Two fields steer
 * all this: smoke_ is set exactly while the dialog is open, and deciding_ blocks further presses
 * and closes while handlers are being waited for.
 */
#include "platform/ui/popups/ContentDialog.h"

#include "platform/runtime/Exceptions.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/controls/ButtonBase.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

namespace {
// These are the names a template must give its buttons. One that is missing is skipped, as the
// callers check for null.
const char* PartName(ContentDialogButton button) {
  switch (button) {
    case ContentDialogButton::Primary: return "PrimaryButton";
    case ContentDialogButton::Secondary: return "SecondaryButton";
    case ContentDialogButton::Close: return "CloseButton";
    case ContentDialogButton::None: break;
  }
  return "";
}

// The order matters twice: UpdateButtons pairs it by index with the texts, and ShowAsync tries the
// buttons for focus in this order.
constexpr ContentDialogButton kButtons[] = {ContentDialogButton::Primary, ContentDialogButton::Secondary,
                                            ContentDialogButton::Close};
}  // namespace

PLATFORM_UI_PROPERTY(ContentDialog, Runtime::Value, Title, PropertyMetadata())
PLATFORM_UI_PROPERTY(ContentDialog, std::string, PrimaryButtonText, PropertyMetadata(std::string()))
PLATFORM_UI_PROPERTY(ContentDialog, std::string, SecondaryButtonText, PropertyMetadata(std::string()))
PLATFORM_UI_PROPERTY(ContentDialog, std::string, CloseButtonText, PropertyMetadata(std::string()))
PLATFORM_UI_PROPERTY(ContentDialog, ContentDialogButton, DefaultButton, PropertyMetadata(ContentDialogButton::None))

ContentDialog::ContentDialog() {
  HorizontalAlignment(UI::HorizontalAlignment::Center);
  VerticalAlignment(UI::VerticalAlignment::Center);
}

ContentDialog::~ContentDialog() {
  // A dialog dropped while open still answers its caller.
  if (done_) done_->TrySetResult(ContentDialogResult::None);
}

Runtime::Type ContentDialog::DefaultStyleKey() const { return Runtime::Type::Of<ContentDialog>(); }

std::shared_ptr<Control> ContentDialog::ButtonOf(ContentDialogButton button) const {
  // Null when the template lacks the part or the part is not a Control.
  return std::dynamic_pointer_cast<Control>(GetTemplateChild(PartName(button)));
}

void ContentDialog::OnApplyTemplate() {
  ContentControl::OnApplyTemplate();
  std::weak_ptr<ContentDialog> weak = std::static_pointer_cast<ContentDialog>(shared_from_this());
  for (auto which : kButtons) {
    auto button = std::dynamic_pointer_cast<ButtonBase>(ButtonOf(which));
    if (!button) continue;
    // The dialog holds the button through its template, so a strong pointer here would form a
    // cycle and keep both alive.
    button->Click.add([weak, which](const auto&, RoutedEventArgs&) {
      if (auto self = weak.lock()) PressAsync(self, which);
    });
  }
  // Texts set before the template was applied found no buttons to update, so it is done now.
  UpdateButtons();
}

void ContentDialog::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  ContentControl::OnPropertyChanged(args);
  // Properties are told apart by address, so each accessor has to return the same object every
  // time.
  const auto& property = args.Property();
  if (&property == &PrimaryButtonTextProperty() || &property == &SecondaryButtonTextProperty() ||
      &property == &CloseButtonTextProperty())
    UpdateButtons();
}

void ContentDialog::UpdateButtons() {
  const std::string texts[] = {PrimaryButtonText(), SecondaryButtonText(), CloseButtonText()};
  for (std::size_t i = 0; i < std::size(kButtons); ++i)
    if (auto button = ButtonOf(kButtons[i]))
      button->Visibility(texts[i].empty() ? UI::Visibility::Collapsed : UI::Visibility::Visible);
}

void ContentDialog::OnKeyDown(KeyRoutedEventArgs& args) {
  ContentControl::OnKeyDown(args);
  // The base class has run first, so an Enter that was already handled does not press the default
  // button as well.
  if (args.Handled() || args.Key() != VirtualKey::Enter || DefaultButton() == ContentDialogButton::None) return;
  auto button = ButtonOf(DefaultButton());
  // Returns without marking the key handled, so Enter stays available to others when the default
  // button is not shown.
  if (!button || button->Visibility() != UI::Visibility::Visible) return;
  args.Handled(true);
  PressAsync(std::static_pointer_cast<ContentDialog>(shared_from_this()), DefaultButton());
}

Threading::Task<ContentDialogResult> ContentDialog::ShowAsync() {
  VerifyAccess();
  auto window = Window::Current();
  if (!window) throw Runtime::InvalidOperationException("There is no window to show the dialog in.");
  if (smoke_ || window->Popups().HasModal())
    throw Runtime::InvalidOperationException("Only a single ContentDialog can be open at any time.");
  auto self = std::static_pointer_cast<ContentDialog>(shared_from_this());
  // Noted before the layer opens and the focus moves, for Finish to restore.
  focusBefore_ = window->Input().FocusedElement();
  smoke_ = std::make_shared<Border>();
  smoke_->Background(std::make_shared<SolidColorBrush>(Color{0x99, 0, 0, 0}));
  smoke_->Child(self);
  done_ = std::make_shared<Threading::TaskCompletionSource<ContentDialogResult>>();
  // Taken now because Finish empties done_, and may do so before this method returns, for example
  // when an Opened handler calls Hide.
  auto task = done_->GetTask();
  window_ = window;
  PopupRoot::Layer layer;
  layer.element = smoke_;
  layer.kind = PopupLayerKind::Modal;
  std::weak_ptr<ContentDialog> weak = self;
  // A dismissal is a request: it raises Closing, may be cancelled, and is ignored while handlers
  // are deciding.
  layer.dismiss = [weak] {
    if (auto dialog = weak.lock(); dialog && !dialog->deciding_) CloseAsync(dialog, ContentDialogResult::None);
  };
  // The end of the layer is final: it goes straight to Finish, without Closing, even while
  // handlers are deciding.
  layer.end = [weak] {
    if (auto dialog = weak.lock()) dialog->Finish(ContentDialogResult::None);
  };
  window->Popups().Open(std::move(layer));
  // Layout runs before the buttons are looked up and focused below.
  window->UpdateLayout();
  auto first = ButtonOf(DefaultButton());
  // Keeps the default button if it is visible, else takes the first visible one. If Primary is the
  // default but only Close has a text, the loop steps through Primary and Secondary and ends on
  // Close. That last candidate is not tested here; if it cannot take the focus, the dialog itself
  // does.
  for (auto which : kButtons) {
    if (first && first->Visibility() == UI::Visibility::Visible) break;
    first = ButtonOf(which);
  }
  if (!first || !first->Focus(FocusState::Programmatic)) Focus(FocusState::Programmatic);
  Opened(self, {});
  return task;
}

void ContentDialog::Hide() {
  VerifyAccess();
  if (smoke_ && !deciding_) CloseAsync(std::static_pointer_cast<ContentDialog>(shared_from_this()), ContentDialogResult::None);
}

// Static with an owning pointer by value, so the coroutine keeps the dialog alive while it waits
// for deferrals.
Threading::Task<void> ContentDialog::PressAsync(std::shared_ptr<ContentDialog> self, ContentDialogButton button) {
  if (!self->smoke_ || self->deciding_) co_return;
  ContentDialogButtonClickEventArgs args;
  // Set before the handlers run, so a second press, or a Hide from inside a handler, has no
  // effect.
  self->deciding_ = true;
  switch (button) {
    case ContentDialogButton::Primary: self->PrimaryButtonClick(self, args); break;
    case ContentDialogButton::Secondary: self->SecondaryButtonClick(self, args); break;
    default: self->CloseButtonClick(self, args); break;
  }
  co_await args.WhenDeferralsCompleted();
  // Has to be cleared before CloseAsync, which returns at once while it is set.
  self->deciding_ = false;
  // The layer may have ended during the wait, in which case Finish has already given the result.
  if (args.Cancel() || !self->smoke_) co_return;
  // The close button has no result of its own and reports None.
  auto result = button == ContentDialogButton::Primary     ? ContentDialogResult::Primary
                : button == ContentDialogButton::Secondary ? ContentDialogResult::Secondary
                                                           : ContentDialogResult::None;
  co_await CloseAsync(self, result);
}

Threading::Task<void> ContentDialog::CloseAsync(std::shared_ptr<ContentDialog> self, ContentDialogResult result) {
  if (!self->smoke_ || self->deciding_) co_return;
  ContentDialogClosingEventArgs args(result);
  self->deciding_ = true;
  self->Closing(self, args);
  co_await args.WhenDeferralsCompleted();
  self->deciding_ = false;
  // After a cancel the dialog stays open with deciding_ cleared, so it can be pressed or closed
  // again.
  if (!args.Cancel()) self->Finish(result);
}

void ContentDialog::Finish(ContentDialogResult result) {
  // Makes a second call harmless, so the result and Closed are given once per showing.
  if (!smoke_) return;
  // Keeps the dialog alive to the end of this method, although the border that holds it is
  // released.
  auto self = shared_from_this();
  // Emptied first, so IsOpen is already false and a nested call, such as one from the layer's end
  // callback, returns at once.
  auto smoke = std::move(smoke_);
  if (auto window = window_.lock()) window->Popups().Close(*smoke);
  // Detaches the dialog from its border, so that the next ShowAsync can put it in a new one.
  smoke->Child(nullptr);
  // The element may have been destroyed or taken out of its window while the dialog was open.
  if (auto before = focusBefore_.lock(); before && before->OwnerWindow()) before->Focus(FocusState::Programmatic);
  Closed(self, ContentDialogClosedEventArgs(result));
  // Comes last, so code awaiting ShowAsync continues after the focus has moved back and Closed was
  // raised.
  if (auto done = std::move(done_)) done->TrySetResult(result);
}

}  // namespace Platform::UI

// Registers the enum's values by name, next to the dialog's properties below, one of which has
// this type.
PLATFORM_TYPE(Platform::UI::ContentDialogButton) {
  using Platform::UI::ContentDialogButton;
  type.Member("None", ContentDialogButton::None);
  type.Member("Primary", ContentDialogButton::Primary);
  type.Member("Secondary", ContentDialogButton::Secondary);
  type.Member("Close", ContentDialogButton::Close);
}

PLATFORM_TYPE(Platform::UI::ContentDialog) {
  using namespace Platform::UI;
  using D = ContentDialog;
  type.Base<ContentControl>();
  // The accessor name is given twice because it is overloaded, once for the getter and once for
  // the setter.
  RegisterProperty(type, D::TitleProperty(), &D::Title, &D::Title);
  RegisterProperty(type, D::PrimaryButtonTextProperty(), &D::PrimaryButtonText, &D::PrimaryButtonText);
  RegisterProperty(type, D::SecondaryButtonTextProperty(), &D::SecondaryButtonText, &D::SecondaryButtonText);
  RegisterProperty(type, D::CloseButtonTextProperty(), &D::CloseButtonText, &D::CloseButtonText);
  RegisterProperty(type, D::DefaultButtonProperty(), &D::DefaultButton, &D::DefaultButton);
}
