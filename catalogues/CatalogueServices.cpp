#include "catalogues/CatalogueServices.h"

#include "catalogues/shop/InstalledFonts.h"
#include "catalogues/shop/ShopManager.h"
#include "catalogues/shop/ShopPackageSource.h"
#include "catalogues/shop/network/ShopDownloader.h"
#include "editor/workspace/IInstalledFonts.h"
#include "editor/workspace/IShopPackageSource.h"
#include "network/requests/IGeneralDownloader.h"

namespace LumivaPro::Catalogues {

void ProvideServices() {
  LumivaPro::Network::IGeneralDownloader::Shop(Lumiva::Network::Shop::ShopDownloader::Instance());
  Lumiva::AppManager::IShopPackageSource::Current(
      std::make_shared<Lumiva::AppManager::ShopPackageSource>(std::make_shared<Lumiva::AppManager::ShopManager>()));
  Lumiva::AppManager::IInstalledFonts::Current(std::make_shared<Lumiva::AppManager::InstalledFonts>());
}

}  // namespace LumivaPro::Catalogues
