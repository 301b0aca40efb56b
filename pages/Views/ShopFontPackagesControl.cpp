/*
 * Shows the font shop's packages in a list view. Create loads the markup and looks up the list; a
 * change to loaded starts LoadPackages, which waits for the manager's fetch and then sets the
 * shared package list as the items source. A load that follows an unload runs these steps again.
 */
#include "pages/Views/ShopFontPackagesControl.h"

#include <exception>

#include "catalogues/shop/FontsShopManager.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

std::shared_ptr<ShopFontPackagesControl> ShopFontPackagesControl::Create() {
  auto control = std::make_shared<ShopFontPackagesControl>();
  XamlReader::LoadComponent(*control, "ms-appx:///Views/ShopFontPackagesControl.xaml");
  control->parentListview_ = XamlReader::GetPart<ListView>(*control, "ParentListview");
  return control;
}

void ShopFontPackagesControl::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  if (loaded == loaded_) return;
  loaded_ = loaded;
  if (loaded) LoadPackages();
}

Platform::Threading::FireAndForget ShopFontPackagesControl::LoadPackages() {
  // Keeps the control alive across the wait; the coroutine itself would hold only a bare this.
  auto self = std::static_pointer_cast<ShopFontPackagesControl>(shared_from_this());
  // The font shop fetches its catalogue once per run; a failed fetch is asked again next time.
  auto manager = std::make_shared<Lumiva::AppManager::FontsShopManager>();
  auto packages = manager->GetPackages("fonts", "TextArt");
  co_await packages;
  // With no shared list, the view keeps the items source it had.
  if (auto shared = Lumiva::AppManager::FontsShopManager::ShopPackages(); shared && parentListview_)
    parentListview_->ItemsSource(Platform::Runtime::Value(shared));
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ShopFontPackagesControl) {
  using C = LumivaPro::Views::ShopFontPackagesControl;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&C::Create);
}
