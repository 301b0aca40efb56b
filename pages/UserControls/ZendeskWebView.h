#pragma once

#include <memory>

#include "platform/ui/core/UserControl.h"
#include "platform/ui/web/WebView.h"

namespace LumivaPro::UserControls {

// The help launcher: a web view on the help page, which grows into a help window when the page
// asks ("open") and shrinks back to a small launcher ("close"). The page loads once, when the web
// view is first loaded; with no help page configured nothing loads and one trace line says so.
class ZendeskWebView : public Platform::UI::UserControl {
 public:
  static std::shared_ptr<ZendeskWebView> Create();

  const std::shared_ptr<Platform::UI::WebView>& Zendesk() const noexcept { return zendesk_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void Zendesk_ScriptNotify(const std::string& value);

  std::shared_ptr<Platform::UI::WebView> zendesk_;
  Platform::Runtime::EventToken notifyToken_{};
  bool attached_ = false;
  bool navigated_ = false;
};

}  // namespace LumivaPro::UserControls
