/*
 * Connects the start subsystem to the rest of the application through process-wide slots: shared
 * objects for downloads, stickers and file picking, and factories for chooser pages. Page creation
 * and the two start-up steps are passed as lambdas, so they run when they are called and not
 * during registration.
 */
#include "start/StartServices.h"

#include "editor/document/IMyStickers.h"
#include "editor/workspace/IChooserPages.h"
#include "editor/workspace/IFileChooser.h"
#include "network/requests/IGeneralDownloader.h"
#include "shell/ServiceLocator.h"
#include "shell/StartupHooks.h"
#include "shell/services/ICommonServices.h"
#include "start/AppSettingsManager.h"
#include "start/RecentItemsManager.h"
#include "start/ResourceDownloader.h"
#include "start/StickersResourceManager.h"
#include "start/chooser/ChoosePicFromGallery.h"
#include "start/chooser/ChooserPages.h"
#include "start/chooser/FreeToEditViewModel.h"
#include "start/chooser/ImageChooserViewModel.h"

namespace Lumiva::AppManager {

void RegisterStartupHooks() {
  LumivaPro::Network::IGeneralDownloader::Shared(ResourceDownloader::Instance());
  LumivaPro::Editor::IMyStickers::Current(StickersResourceManager::Instance());
  LumivaPro::Explorers::IFileChooser::Current(std::make_shared<ChoosePicFromGallery>());
  // The services are looked up when a page is made, so the locator need not hold them yet at
  // registration.
  LumivaPro::Explorers::IChooserPages::Current(std::make_shared<ViewModels::ChooserPages>([] {
    return std::make_shared<ViewModels::FreeToEditViewModel>(
        LumivaPro::ServiceLocator::Current()->GetService<Services::ICommonServices>());
  }));
  // Here the caller hands in the services, and the page is switched to advanced before it is
  // returned.
  ViewModels::ImageChooserViewModel::FreeToEditPage([](std::shared_ptr<Services::ICommonServices> services) {
    auto page = std::make_shared<ViewModels::FreeToEditViewModel>(std::move(services));
    page->IsAdvanced(true);
    return page;
  });
  LumivaPro::StartupHooks::SetManagers({
      [] { return AppSettingsManager::Instance()->RequestAppSettings(); },
      [] { return Recents::RecentItemsManager::Init(); },
  });
}

}  // namespace Lumiva::AppManager
