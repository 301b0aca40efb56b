#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/Object.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/core/FrameworkElement.h"

namespace AppModel {

// Told when the stack of presented elements changes above or below the element that holds it.
class IRootGridActiveElement {
 public:
  virtual ~IRootGridActiveElement() = default;
  // `rootElement` was presented (or, after a dismiss, the one dismissed above).
  virtual void RootGridItemActived(const std::shared_ptr<Platform::UI::FrameworkElement>& rootElement) = 0;
  virtual void RootGridItemDeactived(const std::shared_ptr<Platform::UI::FrameworkElement>& rootElement) = 0;
};

class OnCloseEventArgs : public Platform::Runtime::Object {
 public:
  bool Ok = false;
  bool Cancel = false;
};

class IPopup {
 public:
  virtual ~IPopup() = default;
  virtual void Close(OnCloseEventArgs& e) = 0;
};

// Where the loading indicator's spinner sits.
enum class LoadingState { Top = 0, Center = 1, Bottom = 2 };

// The window's own frame.
class CoreFrame : public Platform::UI::Frame {
 public:
  // Without a name the frame gets a new random identifier.
  explicit CoreFrame(std::optional<std::string> frameName = std::nullopt);

  const std::string& FrameName() const noexcept { return frameName_; }

  std::shared_ptr<IPopup> Popup() const;
  void Popup(std::shared_ptr<IPopup> value);
  static const Platform::UI::DependencyProperty& PopupProperty();

 private:
  std::string frameName_;
};

}  // namespace AppModel
