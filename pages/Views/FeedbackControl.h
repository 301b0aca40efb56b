#pragma once

#include <memory>

#include "platform/ui/controls/HyperlinkButton.h"
#include "platform/ui/core/UserControl.h"

namespace LumivaPro::Views {

// A link that opens the feedback form (LumivaConst::FeedbackUrl) in the system's browser; with no
// form configured it opens nothing.
class FeedbackControl : public Platform::UI::UserControl {
 public:
  static std::shared_ptr<FeedbackControl> Create();

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  std::shared_ptr<Platform::UI::HyperlinkButton> link_;
  Platform::Runtime::EventToken clickToken_{};
  bool attached_ = false;
};

}  // namespace LumivaPro::Views
