#include "catalogues/CatalogueServices.h"

#include "catalogues/explorers/PhotoExplorerViewModel.h"
#include "catalogues/explorers/StickerExplorerViewModel.h"
#include "catalogues/explorers/TextExplorerViewModel.h"
#include "editor/workspace/ExplorerRegistry.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Catalogues {

void ProvideServices() {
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
