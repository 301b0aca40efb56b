#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/Deferral.h"

namespace Platform::UI {

class Border;
class Window;

enum class ContentDialogResult { None = 0, Primary = 1, Secondary = 2 };
enum class ContentDialogButton { None = 0, Primary = 1, Secondary = 2, Close = 3 };

// A button of the dialog was pressed. Cancel keeps the dialog open; a deferral makes the dialog
// wait before it decides.
class ContentDialogButtonClickEventArgs {
 public:
  bool Cancel() const noexcept { return cancel_; }
  void Cancel(bool value) noexcept { cancel_ = value; }
  std::shared_ptr<Deferral> GetDeferral() { return deferrals_.GetDeferral(); }
  Threading::Task<void> WhenDeferralsCompleted() { return deferrals_.WhenCompleted(); }

 private:
  bool cancel_ = false;
  DeferralCollector deferrals_;
};

// The dialog is about to close with Result. Cancel keeps it open.
class ContentDialogClosingEventArgs {
 public:
  explicit ContentDialogClosingEventArgs(ContentDialogResult result) : result_(result) {}
  ContentDialogResult Result() const noexcept { return result_; }
  bool Cancel() const noexcept { return cancel_; }
  void Cancel(bool value) noexcept { cancel_ = value; }
  std::shared_ptr<Deferral> GetDeferral() { return deferrals_.GetDeferral(); }
  Threading::Task<void> WhenDeferralsCompleted() { return deferrals_.WhenCompleted(); }

 private:
  ContentDialogResult result_;
  bool cancel_ = false;
  DeferralCollector deferrals_;
};

class ContentDialogClosedEventArgs {
 public:
  explicit ContentDialogClosedEventArgs(ContentDialogResult result) : result_(result) {}
  ContentDialogResult Result() const noexcept { return result_; }

 private:
  ContentDialogResult result_;
};

// A modal dialog over the whole window: a title, content and up to three buttons. While it is
// open nothing below it takes input, keys go to it, and Escape closes it with None unless Closing
// cancels. The focus goes back where it was when it closes. One dialog at a time per window.
class ContentDialog : public ContentControl {
 public:
  ContentDialog();
  ~ContentDialog() override;

  Runtime::Value Title() const;
  void Title(Runtime::Value value);
  std::string PrimaryButtonText() const;
  void PrimaryButtonText(std::string value);
  std::string SecondaryButtonText() const;
  void SecondaryButtonText(std::string value);
  std::string CloseButtonText() const;
  void CloseButtonText(std::string value);
  ContentDialogButton DefaultButton() const;
  void DefaultButton(ContentDialogButton value);

  static const DependencyProperty& TitleProperty();
  static const DependencyProperty& PrimaryButtonTextProperty();
  static const DependencyProperty& SecondaryButtonTextProperty();
  static const DependencyProperty& CloseButtonTextProperty();
  static const DependencyProperty& DefaultButtonProperty();

  // Shows the dialog in the current window and completes with the result it closes with. Fails
  // with an invalid-operation error when another dialog is open there, or there is no window.
  Threading::Task<ContentDialogResult> ShowAsync();
  // Closes with None, unless Closing cancels.
  void Hide();
  bool IsOpen() const noexcept { return static_cast<bool>(smoke_); }

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> Opened;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, ContentDialogClosingEventArgs&> Closing;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const ContentDialogClosedEventArgs&> Closed;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, ContentDialogButtonClickEventArgs&> PrimaryButtonClick;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, ContentDialogButtonClickEventArgs&> SecondaryButtonClick;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, ContentDialogButtonClickEventArgs&> CloseButtonClick;

 protected:
  Runtime::Type DefaultStyleKey() const override;
  void OnApplyTemplate() override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
  void OnKeyDown(KeyRoutedEventArgs& args) override;

 private:
  static Threading::Task<void> PressAsync(std::shared_ptr<ContentDialog> self, ContentDialogButton button);
  static Threading::Task<void> CloseAsync(std::shared_ptr<ContentDialog> self, ContentDialogResult result);
  void Finish(ContentDialogResult result);
  void UpdateButtons();
  std::shared_ptr<Control> ButtonOf(ContentDialogButton button) const;

  std::shared_ptr<Border> smoke_;
  std::weak_ptr<Window> window_;
  std::weak_ptr<UIElement> focusBefore_;
  std::shared_ptr<Threading::TaskCompletionSource<ContentDialogResult>> done_;
  // A button's or Closing's handlers are still deciding.
  bool deciding_ = false;
};

}  // namespace Platform::UI
