#pragma once

#include <memory>
#include <string>

#include "platform/ui/popups/ContentDialog.h"
#include "platform/ui/text/TextBlock.h"

namespace Lumiva::Controls {

// A dialog with a message and one button to close it.
class MessageDialog : public Platform::UI::ContentDialog {
 public:
  // Loads the markup and shows `message`.
  static std::shared_ptr<MessageDialog> Create(const std::string& message);
  MessageDialog() = default;

  const std::shared_ptr<Platform::UI::TextBlock>& Message() const noexcept { return txtMessage_; }

 private:
  std::shared_ptr<Platform::UI::TextBlock> txtMessage_;
};

}  // namespace Lumiva::Controls
