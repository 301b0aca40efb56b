/*
 * Builds the page by constructing it first and then loading its markup into it; the type
 * registration names the same factory.
 */
#include "shell/controls/MainPage.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/markup/XamlReader.h"

namespace Lumiva {

std::shared_ptr<MainPage> MainPage::Create() {
  auto page = std::make_shared<MainPage>();
  Platform::UI::XamlReader::LoadComponent(*page, "ms-appx:///MainPage.xaml");
  return page;
}

}  // namespace Lumiva

PLATFORM_TYPE(Lumiva::MainPage) {
  type.Base<Platform::UI::Page>();
  type.Factory(&Lumiva::MainPage::Create);
}
