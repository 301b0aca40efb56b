#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/window/WindowEventArgs.h"
#include "shell/AppModel/RootGridTypes.h"

namespace Platform::UI {
class Window;
}

namespace Lumiva::Controls {

// Base of the shell's in-window popups: shown over the whole window on a dimming background grid
// that the root presenter holds; slides in and out. Closes on a tap on the background, on the
// shell model's back request and on Enter; an OnClose listener may keep it. User-interface thread.
class PopupControl : public Platform::UI::UserControl,
                     public AppModel::IPopup,
                     public AppModel::IRootGridActiveElement {
 public:
  PopupControl();
  ~PopupControl() override;

  bool IsMessage() const noexcept { return isMessage_; }
  void IsMessage(bool value) noexcept { isMessage_ = value; }
  bool IsFullScreen() const noexcept { return isFullScreen_; }
  void IsFullScreen(bool value) noexcept { isFullScreen_ = value; }
  bool CloseWithoutAnimation() const noexcept { return closeWithoutAnimation_; }
  void CloseWithoutAnimation(bool value) noexcept { closeWithoutAnimation_ = value; }
  virtual bool IsClosingByBackgroundTap() const { return isClosingByBackgroundTap_; }
  virtual void IsClosingByBackgroundTap(bool value) { isClosingByBackgroundTap_ = value; }

  const std::shared_ptr<Platform::UI::Grid>& TapGrid() const noexcept { return tapGrid_; }

  void Close(AppModel::OnCloseEventArgs& eventargs) override;
  void Close();
  virtual void VisibleBoundsSizeChanged();
  virtual void ShowOnRoot(bool isFullScreen, Platform::UI::HorizontalAlignment horizontalAlignment,
                          Platform::UI::VerticalAlignment verticalAlignment, bool openAnimation);
  // Takes the background grid off the root at once: no animation, no OnClose.
  void RemoveFromRoot();

  void RootGridItemActived(const std::shared_ptr<Platform::UI::FrameworkElement>& rootElement) override;
  void RootGridItemDeactived(const std::shared_ptr<Platform::UI::FrameworkElement>& rootElement) override;

  Platform::Runtime::Event<const std::shared_ptr<Platform::Runtime::Object>&, AppModel::OnCloseEventArgs&> OnClose;

 protected:
  virtual void CoreWindow_KeyDown(const std::shared_ptr<Platform::Runtime::Object>& sender,
                                  Platform::UI::KeyEventArgs& args);

 private:
  void OpenAnimation();
  void FinishClose(AppModel::OnCloseEventArgs& args);
  void StopListening();

  std::shared_ptr<Platform::UI::Grid> tapGrid_;
  bool isMessage_ = false;
  bool isFullScreen_ = false;
  bool closeWithoutAnimation_ = false;
  bool isClosingByBackgroundTap_ = true;
  // The window each subscription was made on, so that it is undone there.
  std::weak_ptr<Platform::UI::Window> sizeWindow_;
  Platform::Runtime::EventToken sizeToken_{};
  bool sizeSubscribed_ = false;
  Platform::Runtime::EventToken backToken_{};
  std::weak_ptr<Platform::UI::Window> keyWindow_;
  Platform::Runtime::EventToken keyToken_{};
  bool listening_ = false;
};

}  // namespace Lumiva::Controls
