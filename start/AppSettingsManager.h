#pragma once

#include <memory>
#include <mutex>

#include "network/requests/IServerSettings.h"
#include "network/requests/RequestController.h"
#include "network/accounts/TandemSettings.h"
#include "platform/threading/Task.h"

namespace Lumiva::AppManager {

// The server-side application settings, fetched once per run and held in memory: the defaults
// until a fetch succeeds, then the server's record. Nothing is written to disk.
class AppSettingsManager : public Platform::Runtime::Object, public LumivaPro::Network::IServerSettings {
 public:
  AppSettingsManager();

  // The manager of the process, registered as the request layer's settings source while none is.
  static std::shared_ptr<AppSettingsManager> Instance();

  // Never null. Replaced as a whole, so a reader on any thread sees the old or the new record.
  std::shared_ptr<LumivaPro::Network::TandemSettings> CurrentSettings() const override;

  // GET of the settings path on the backend, made on first use and reused.
  std::shared_ptr<LumivaPro::Network::RequestController> GetSettingsRequestController();

  // Fetches the record and replaces CurrentSettings when the reply is a 2xx with a readable
  // record; otherwise the settings stay. Never fails: errors are logged. Its continuations do not
  // return to the caller's context.
  Platform::Threading::Task<> RequestAppSettings();

 private:
  static Platform::Threading::Task<> RequestAsync(std::shared_ptr<AppSettingsManager> self);

  mutable std::mutex mutex_;
  std::shared_ptr<LumivaPro::Network::TandemSettings> currentSettings_;
  std::shared_ptr<LumivaPro::Network::RequestController> controller_;
};

}  // namespace Lumiva::AppManager
