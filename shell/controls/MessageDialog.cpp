/*
 * Builds the dialog in a fixed order: construct, load the markup, look up the text block, set the
 * message.
 */
#include "shell/controls/MessageDialog.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/markup/XamlReader.h"

namespace Lumiva::Controls {

std::shared_ptr<MessageDialog> MessageDialog::Create(const std::string& message) {
  auto dialog = std::make_shared<MessageDialog>();
  Platform::UI::XamlReader::LoadComponent(*dialog, "ms-appx:///UserControls/MessageDialog.xaml");
  // The part exists only once the markup is loaded; a dialog constructed without Create has a null
  // Message().
  dialog->txtMessage_ = Platform::UI::XamlReader::GetPart<Platform::UI::TextBlock>(*dialog, "txtMessage");
  dialog->txtMessage_->Text(message);
  return dialog;
}

}  // namespace Lumiva::Controls

PLATFORM_TYPE(Lumiva::Controls::MessageDialog) { type.Base<Platform::UI::ContentDialog>(); }
