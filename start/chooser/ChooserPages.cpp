#include "start/chooser/ChooserPages.h"

#include <utility>

#include "shell/ServiceLocator.h"
#include "shell/services/ICommonServices.h"
#include "start/chooser/FreeToEditViewModel.h"

namespace Lumiva::ViewModels {

using LumivaPro::Explorers::ChooserPageKind;

std::shared_ptr<LumivaPro::Explorers::IFreeToEditBrowser> ChooserPages::CreateFreeToEdit() {
  auto services = LumivaPro::ServiceLocator::Current()->GetService<Services::ICommonServices>();
  return std::make_shared<FreeToEditViewModel>(std::move(services));
}

std::shared_ptr<LumivaPro::Explorers::IChooserPage> ChooserPages::CreatePage(ChooserPageKind kind) {
  auto found = pages_.find(kind);
  return found == pages_.end() || !found->second ? nullptr : found->second();
}

void ChooserPages::AddPage(ChooserPageKind kind, PageFactory factory) { pages_[kind] = std::move(factory); }

}  // namespace Lumiva::ViewModels
