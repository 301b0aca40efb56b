/*
 * Loads a control with a feedback link and opens the configured address when the link is clicked,
 * with the click handler hooked only while the control is loaded.
 */
#include "pages/Views/FeedbackControl.h"

#include "foundation/LumivaConst.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/window/Launcher.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

namespace {

Platform::Threading::FireAndForget OpenFeedbackForm() {
  // The address is a local of the coroutine and so lives until the launch has finished.
  auto address = Lumiva::LumivaConst::FeedbackUrl();
  if (address.empty()) co_return;
  co_await Launcher::LaunchUriAsync(address);
}

}  // namespace

std::shared_ptr<FeedbackControl> FeedbackControl::Create() {
  auto control = std::make_shared<FeedbackControl>();
  XamlReader::LoadComponent(*control, "ms-appx:///Views/FeedbackControl.xaml");
  control->link_ = XamlReader::GetPart<HyperlinkButton>(*control, "FeedbackLink");
  return control;
}

void FeedbackControl::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Ignores a repeated state. Otherwise a second load would overwrite clickToken_ and the first
  // handler could no longer be removed.
  if (!link_ || loaded == attached_) return;
  attached_ = loaded;
  if (loaded)
    clickToken_ = link_->Click.add([](const auto&, auto&) { OpenFeedbackForm(); });
  else
    link_->Click.remove(clickToken_);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::FeedbackControl) {
  type.Base<Platform::UI::UserControl>();
  type.Factory(&LumivaPro::Views::FeedbackControl::Create);
}
