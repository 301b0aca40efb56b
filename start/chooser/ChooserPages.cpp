/*
 * Makes the photo pages for the editor's explorer, choosing the view model by page kind and taking
 * the common services from the service locator at each call.
 */
#include "start/chooser/ChooserPages.h"

#include <utility>

#include "shell/ServiceLocator.h"
#include "start/chooser/RecentsViewModel.h"
#include "start/chooser/UserCollectionViewModel.h"
#include "start/chooser/UserPicsViewModel.h"

namespace Lumiva::ViewModels {

ChooserPages::ChooserPages(FreeToEditFactory freeToEdit) : freeToEdit_(std::move(freeToEdit)) {}

std::shared_ptr<LumivaPro::Explorers::IFreeToEditBrowser> ChooserPages::CreateFreeToEdit() {
  // An empty std::function throws when called, so a missing factory gives a null browser instead.
  return freeToEdit_ ? freeToEdit_() : nullptr;
}

std::shared_ptr<LumivaPro::Explorers::IChooserPage> ChooserPages::CreatePage(LumivaPro::Explorers::ChooserPageKind kind) {
  auto services = LumivaPro::ServiceLocator::Current()->GetService<Services::ICommonServices>();
  switch (kind) {
    case LumivaPro::Explorers::ChooserPageKind::Recents:
      return std::make_shared<RecentsViewModel>(std::move(services));
    case LumivaPro::Explorers::ChooserPageKind::UserPics:
      // Every call makes a new page, so two requests for one kind share no state.
      return std::make_shared<UserPicsViewModel>(std::move(services), false);
    case LumivaPro::Explorers::ChooserPageKind::UserCollection:
      return std::make_shared<UserCollectionViewModel>(std::move(services));
  }
  // Reached only for a value outside the handled kinds; callers then get null.
  return nullptr;
}

}  // namespace Lumiva::ViewModels
