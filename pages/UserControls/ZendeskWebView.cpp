/*
 * Loads the help page in a web view and resizes that view when the page's script sends a message.
 * Create loads the markup and finds the web view; each load of the control then attaches the
 * message handler, and each unload removes it. Navigation is tied to the first load alone, so
 * coming back to the control keeps the page.
 */
#include "pages/UserControls/ZendeskWebView.h"

#include "foundation/LumivaConst.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::UserControls {

using namespace Platform::UI;

std::shared_ptr<ZendeskWebView> ZendeskWebView::Create() {
  auto control = std::make_shared<ZendeskWebView>();
  XamlReader::LoadComponent(*control, "ms-appx:///UserControls/ZendeskWebView.xaml");
  control->zendesk_ = XamlReader::GetPart<WebView>(*control, "Zendesk");
  return control;
}

void ZendeskWebView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // A repeated notice of the same state is ignored, so the handler is not added twice or its token
  // lost.
  if (!zendesk_ || loaded == attached_) return;
  attached_ = loaded;
  if (!loaded) {
    zendesk_->ScriptNotify.remove(notifyToken_);
    return;
  }
  // The control owns the web view that holds this handler; a strong pointer here would form a
  // cycle and keep both alive.
  std::weak_ptr<ZendeskWebView> weak = std::static_pointer_cast<ZendeskWebView>(shared_from_this());
  notifyToken_ = zendesk_->ScriptNotify.add([weak](const auto&, const NotifyEventArgs& args) {
    if (auto self = weak.lock()) self->Zendesk_ScriptNotify(args.Value());
  });
  if (navigated_) return;
  // Set before the address is checked, so a missing address is traced once and not tried again on
  // later loads.
  navigated_ = true;
  auto help = Lumiva::LumivaConst::ZendeskUrl();
  if (help.empty()) {
    Platform::Runtime::DiagnosticTrace::Write("help: Site.HelpBaseUrl is not set; the help page is not loaded");
    return;
  }
  zendesk_->Navigate(help);
}

// Matches the message exactly; other texts leave the size unchanged.
void ZendeskWebView::Zendesk_ScriptNotify(const std::string& value) {
  // The web view has already checked that the page is the help page's origin.
  if (value == "open") {
    zendesk_->Width(400);
    zendesk_->Height(400);
  } else if (value == "close") {
    zendesk_->Width(130);
    zendesk_->Height(60);
  }
}

}  // namespace LumivaPro::UserControls

PLATFORM_TYPE(LumivaPro::UserControls::ZendeskWebView) {
  type.Base<Platform::UI::UserControl>();
  type.Factory(&LumivaPro::UserControls::ZendeskWebView::Create);
}
