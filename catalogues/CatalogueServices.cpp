#include "catalogues/CatalogueServices.h"

#include "catalogues/explorers/BrushesExplorerViewModel.h"
#include "catalogues/explorers/CanvasEffectExplorerViewModel.h"
#include "catalogues/explorers/CanvasExplorerViewModel.h"
#include "catalogues/explorers/CollageGridExplorerViewModel.h"
#include "catalogues/explorers/CollageTemplateExplorerViewModel.h"
#include "catalogues/explorers/ExposureExplorerViewModel.h"
#include "catalogues/explorers/MagicExplorerViewModel.h"
#include "catalogues/explorers/MaskExplorerViewModel.h"
#include "catalogues/explorers/PhotoExplorerViewModel.h"
#include "catalogues/explorers/RunOutExplorerViewModel.h"
#include "catalogues/explorers/ShapeEraseExplorerViewModel.h"
#include "catalogues/explorers/StickerExplorerViewModel.h"
#include "catalogues/explorers/StyleTransferExplorerViewModel.h"
#include "catalogues/explorers/TemplateExplorerViewModel.h"
#include "catalogues/explorers/TextExplorerViewModel.h"
#include "catalogues/shop/InstalledFonts.h"
#include "catalogues/shop/ShopManager.h"
#include "catalogues/shop/ShopPackageSource.h"
#include "catalogues/shop/network/ShopDownloader.h"
#include "editor/workspace/ExplorerRegistry.h"
#include "editor/workspace/IInstalledFonts.h"
#include "editor/workspace/IShopPackageSource.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/runtime/Exceptions.h"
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
  ServiceRegistrations::Provide<MagicExplorerViewModel>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<MagicExplorerViewModel>(); });
  ServiceRegistrations::Provide<RunOutExplorerViewModel>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<RunOutExplorerViewModel>(); });
  ServiceRegistrations::Provide<ShapeEraseExplorerViewModel>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<ShapeEraseExplorerViewModel>(); });
  ServiceRegistrations::Provide<TemplateExplorerViewModel>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<TemplateExplorerViewModel>(); });
  ServiceRegistrations::Provide<CanvasExplorerViewModel>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<CanvasExplorerViewModel>(); });
  ServiceRegistrations::Provide<CollageGridExplorerViewModel>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<CollageGridExplorerViewModel>(); });
  ServiceRegistrations::Provide<CollageTemplateExplorerViewModel>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<CollageTemplateExplorerViewModel>(); });
  ServiceRegistrations::Provide<BrushesExplorerViewModel>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<BrushesExplorerViewModel>(); });
  ServiceRegistrations::Provide<MaskExplorerViewModel>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<MaskExplorerViewModel>(); });
  // The photo explorer's row is transient, so each resolution is a new explorer.
  Explorers::ExplorerRegistry::RegisterScoped<PhotoExplorerViewModel>("PhotoExplorerViewModel");
  Explorers::ExplorerRegistry::RegisterScoped<StickerExplorerViewModel>("StickerExplorerViewModel");
  Explorers::ExplorerRegistry::RegisterScoped<TextExplorerViewModel>("TextExplorerViewModel");
  Explorers::ExplorerRegistry::RegisterScoped<MagicExplorerViewModel>("MagicExplorerViewModel");
  Explorers::ExplorerRegistry::RegisterScoped<RunOutExplorerViewModel>("RunOutExplorerViewModel");
  Explorers::ExplorerRegistry::RegisterScoped<ShapeEraseExplorerViewModel>("ShapeEraseExplorerViewModel");
  Explorers::ExplorerRegistry::RegisterScoped<TemplateExplorerViewModel>("TemplateExplorerViewModel");
  Explorers::ExplorerRegistry::RegisterScoped<CanvasExplorerViewModel>("CanvasExplorerViewModel");
  Explorers::ExplorerRegistry::RegisterScoped<CollageGridExplorerViewModel>("CollageGridExplorerViewModel");
  Explorers::ExplorerRegistry::RegisterScoped<CollageTemplateExplorerViewModel>("CollageTemplateExplorerViewModel");
  Explorers::ExplorerRegistry::RegisterScoped<BrushesExplorerViewModel>("BrushesExplorerViewModel");
  Explorers::ExplorerRegistry::RegisterScoped<MaskExplorerViewModel>("MaskExplorerViewModel");
  Explorers::ExplorerRegistry::Register(
      "CanvasEffectExplorerViewModel",
      [](const Explorers::ExplorerRegistry::Argument&) -> std::shared_ptr<Explorers::ItemExplorerViewModelBase> {
        return std::make_shared<CanvasEffectExplorerViewModel>();
      });
  // Each set-up of the style-transfer tool gets a new explorer, and with it a new photo id.
  Explorers::ExplorerRegistry::Register(
      "StyleTransferExplorerViewModel",
      [](const Explorers::ExplorerRegistry::Argument&) -> std::shared_ptr<Explorers::ItemExplorerViewModelBase> {
        return std::make_shared<StyleTransferExplorerViewModel>();
      });
  // Each exposure tool keeps the explorer it made, over the catalogue it names.
  Explorers::ExplorerRegistry::Register(
      "ExposureExplorerViewModel",
      [](const Explorers::ExplorerRegistry::Argument& catalogue) -> std::shared_ptr<Explorers::ItemExplorerViewModelBase> {
        if (!catalogue || catalogue->empty()) {
          throw Platform::Runtime::ArgumentException("An exposure explorer needs the name of its catalogue.");
        }
        return std::make_shared<ExposureExplorerViewModel>(*catalogue);
      });
}

}  // namespace LumivaPro::Catalogues
