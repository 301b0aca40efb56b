#include "start/StartServices.h"

#include "editor/document/IMyStickers.h"
#include "network/requests/IGeneralDownloader.h"
#include "shell/StartupHooks.h"
#include "start/AppSettingsManager.h"
#include "start/RecentItemsManager.h"
#include "start/ResourceDownloader.h"
#include "start/StickersResourceManager.h"

namespace Lumiva::AppManager {

void RegisterStartupHooks() {
  LumivaPro::Network::IGeneralDownloader::Shared(ResourceDownloader::Instance());
  LumivaPro::Editor::IMyStickers::Current(StickersResourceManager::Instance());
  LumivaPro::StartupHooks::SetManagers({
      [] { return AppSettingsManager::Instance()->RequestAppSettings(); },
      [] { return Recents::RecentItemsManager::Init(); },
  });
}

}  // namespace Lumiva::AppManager
