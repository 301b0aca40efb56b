#include "start/StartServices.h"

#include "network/requests/IGeneralDownloader.h"
#include "shell/StartupHooks.h"
#include "start/AppSettingsManager.h"
#include "start/RecentItemsManager.h"
#include "start/ResourceDownloader.h"

namespace Lumiva::AppManager {

void RegisterStartupHooks() {
  LumivaPro::Network::IGeneralDownloader::Shared(ResourceDownloader::Instance());
  LumivaPro::StartupHooks::SetManagers({
      [] { return AppSettingsManager::Instance()->RequestAppSettings(); },
      [] { return Recents::RecentItemsManager::Init(); },
  });
}

}  // namespace Lumiva::AppManager
