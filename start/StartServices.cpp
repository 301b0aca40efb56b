#include "start/StartServices.h"

#include "editor/document/IMyStickers.h"
#include "editor/workspace/IChooserPages.h"
#include "network/requests/IGeneralDownloader.h"
#include "shell/StartupHooks.h"
#include "start/AppSettingsManager.h"
#include "start/RecentItemsManager.h"
#include "start/ResourceDownloader.h"
#include "start/StickersResourceManager.h"
#include "start/chooser/ChooserPages.h"

namespace Lumiva::AppManager {

void RegisterStartupHooks() {
  LumivaPro::Network::IGeneralDownloader::Shared(ResourceDownloader::Instance());
  LumivaPro::Editor::IMyStickers::Current(StickersResourceManager::Instance());
  auto chooserPages = std::make_shared<ViewModels::ChooserPages>();
  LumivaPro::Explorers::IChooserPages::Current(chooserPages);
  LumivaPro::StartupHooks::SetManagers({
      [] { return AppSettingsManager::Instance()->RequestAppSettings(); },
      [] { return Recents::RecentItemsManager::Init(); },
  });
}

}  // namespace Lumiva::AppManager
