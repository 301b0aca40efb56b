/*
 * Plugs the catalogues into the application at start-up, in one call to ProvideServices. The
 * shop's objects go into static slots on interfaces that the network and editor code declares. The
 * explorers are then entered by class name in the explorer registry, in two ways: most get a
 * service row plus an entry that resolves it, while the canvas effect, style transfer and exposure
 * explorers get only a factory that builds one on request. The exposure factory is the one that
 * reads its argument.
 */
#include "catalogues/CatalogueServices.h"

#include "catalogues/explorers/BrushesExplorerViewModel.h"
#include "catalogues/explorers/CanvasEffectExplorerViewModel.h"
#include "catalogues/explorers/CanvasExplorerViewModel.h"
#include "catalogues/explorers/CollageGridExplorerViewModel.h"
#include "catalogues/explorers/CollageTemplateExplorerViewModel.h"
#include "catalogues/explorers/ExposureExplorerViewModel.h"
#include "catalogues/explorers/LutEffectExplorerViewModel.h"
#include "catalogues/explorers/MagicExplorerViewModel.h"
#include "catalogues/explorers/MaskExplorerViewModel.h"
#include "catalogues/explorers/PhotoExplorerViewModel.h"
#include "catalogues/explorers/RunOutExplorerViewModel.h"
#include "catalogues/explorers/ShapeEraseExplorerViewModel.h"
#include "catalogues/explorers/SketchExplorerViewModel.h"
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

namespace {

// An explorer's row in the locator, made by `make`, and its entry under `className` that resolves
// that row from the current scope.
template <class TExplorer, class Make>
void ProvideScopedExplorer(std::string className, Make make) {
  // `make` is copied into the stored lambda, so it may not refer to anything that ends with this
  // call. The provider is ignored because these explorers take nothing from the locator.
  ServiceRegistrations::Provide<TExplorer>([make](Platform::Runtime::IServiceProvider&) { return make(); });
  Explorers::ExplorerRegistry::RegisterScoped<TExplorer>(std::move(className));
}

// The overload for explorers that a plain make_shared can build. One that needs another way of
// construction, as the photo explorer does with Create(), passes its own `make` to the overload
// above.
template <class TExplorer>
void ProvideScopedExplorer(std::string className) {
  ProvideScopedExplorer<TExplorer>(std::move(className), [] { return std::make_shared<TExplorer>(); });
}

}  // namespace

void ProvideServices() {
  // These slots let code that knows just the interfaces reach the shop without including any
  // catalogue header.
  LumivaPro::Network::IGeneralDownloader::Shop(Lumiva::Network::Shop::ShopDownloader::Instance());
  Lumiva::AppManager::IShopPackageSource::Current(
      std::make_shared<Lumiva::AppManager::ShopPackageSource>(std::make_shared<Lumiva::AppManager::ShopManager>()));
  Lumiva::AppManager::IInstalledFonts::Current(std::make_shared<Lumiva::AppManager::InstalledFonts>());
  using namespace Lumiva::ViewModels::ItemsExplorers;
  // The photo explorer's row is transient, so each resolution is a new explorer.
  ProvideScopedExplorer<PhotoExplorerViewModel>("PhotoExplorerViewModel", [] { return PhotoExplorerViewModel::Create(); });
  // The string is the key the registry is asked for, and nothing ties it to the template argument:
  // renaming a class leaves its key as it was, and a mistyped key still compiles.
  ProvideScopedExplorer<StickerExplorerViewModel>("StickerExplorerViewModel");
  ProvideScopedExplorer<TextExplorerViewModel>("TextExplorerViewModel");
  ProvideScopedExplorer<MagicExplorerViewModel>("MagicExplorerViewModel");
  ProvideScopedExplorer<RunOutExplorerViewModel>("RunOutExplorerViewModel");
  ProvideScopedExplorer<ShapeEraseExplorerViewModel>("ShapeEraseExplorerViewModel");
  ProvideScopedExplorer<TemplateExplorerViewModel>("TemplateExplorerViewModel");
  ProvideScopedExplorer<CanvasExplorerViewModel>("CanvasExplorerViewModel");
  ProvideScopedExplorer<CollageGridExplorerViewModel>("CollageGridExplorerViewModel");
  ProvideScopedExplorer<CollageTemplateExplorerViewModel>("CollageTemplateExplorerViewModel");
  ProvideScopedExplorer<BrushesExplorerViewModel>("BrushesExplorerViewModel");
  ProvideScopedExplorer<MaskExplorerViewModel>("MaskExplorerViewModel");
  ProvideScopedExplorer<SketchExplorerViewModel>("SketchExplorerViewModel");
  // Written out in full because this explorer lives under LumivaPro, outside the Lumiva namespace
  // opened above.
  ProvideScopedExplorer<LumivaPro::ViewModels::ItemsExplorers::LutEffectExplorerViewModel>(
      "LutEffectExplorerViewModel");
  // No service row here: each call of the factory makes a new explorer, whatever the scope, and
  // the argument is ignored.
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
        // The absent case is tested first, since the argument may only be dereferenced when there
        // is one. An empty name is refused as well, so the constructor below receives a name with
        // at least one character.
        if (!catalogue || catalogue->empty()) {
          throw Platform::Runtime::ArgumentException("An exposure explorer needs the name of its catalogue.");
        }
        return std::make_shared<ExposureExplorerViewModel>(*catalogue);
      });
}

}  // namespace LumivaPro::Catalogues
