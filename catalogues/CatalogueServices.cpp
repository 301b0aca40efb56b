#include "catalogues/CatalogueServices.h"

#include "catalogues/explorers/PhotoExplorerViewModel.h"
#include "catalogues/explorers/StickerExplorerViewModel.h"
#include "catalogues/explorers/TextExplorerViewModel.h"
#include "catalogues/shop/InstalledFonts.h"
#include "catalogues/shop/ShopManager.h"
#include "catalogues/shop/ShopPackageSource.h"
#include "catalogues/shop/network/ShopDownloader.h"
#include "editor/workspace/ExplorerRegistry.h"
#include "editor/workspace/IInstalledFonts.h"
#include "editor/workspace/IShopPackageSource.h"
#include "network/requests/IGeneralDownloader.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Catalogues {

void ProvideServices() {
  LumivaPro::Network::IGeneralDownloader::Shop(Lumiva::Network::Shop::ShopDownloader::Instance());
  Lumiva::AppManager::IShopPackageSource::Current(
      std::make_shared<Lumiva::AppManager::ShopPackageSource>(std::make_shared<Lumiva::AppManager::ShopManager>()));
  Lumiva::AppManager::IInstalledFonts::Current(std::make_shared<Lumiva::AppManager::InstalledFonts>());
  using namespace Lumiva::ViewModels::ItemsExplorers;
  ServiceRegistrations::Provide<PhotoExplorerViewModel>(
      [](Platform::Runtime::IServiceProvider&) { return PhotoExplorerViewModel::Create(); });
  ServiceRegistrations::Provide<StickerExplorerViewModel>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<StickerExplorerViewModel>(); });
  ServiceRegistrations::Provide<TextExplorerViewModel>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<TextExplorerViewModel>(); });
  // The photo explorer's row is transient, so each resolution is a new explorer.
  Explorers::ExplorerRegistry::RegisterScoped<PhotoExplorerViewModel>("PhotoExplorerViewModel");
  Explorers::ExplorerRegistry::RegisterScoped<StickerExplorerViewModel>("StickerExplorerViewModel");
  Explorers::ExplorerRegistry::RegisterScoped<TextExplorerViewModel>("TextExplorerViewModel");
}

}  // namespace LumivaPro::Catalogues
