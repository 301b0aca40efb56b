#pragma once

#include <string>

#include "platform/ui/controls/ButtonBase.h"

namespace Platform::UI {

// A button that opens its address through the Launcher when clicked.
class HyperlinkButton : public ButtonBase {
 public:
  HyperlinkButton();

  std::string NavigateUri() const;
  void NavigateUri(std::string value);
  static const DependencyProperty& NavigateUriProperty();

 protected:
  void OnClick() override;
};

}  // namespace Platform::UI
