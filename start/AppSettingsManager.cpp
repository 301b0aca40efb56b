/*
 * Holds the server's settings record and swaps in a fetched one. RequestAppSettings runs
 * RequestAsync, which sends the request through a reused controller, parses the reply and replaces
 * currentSettings_ on success. The mutex guards both pointers and is not held across a wait.
 */
#include "start/AppSettingsManager.h"

#include "network/requests/LumivaRequestUrlConstructor.h"
#include "network/replies/ReplyReading.h"
#include "network/replies/ResponseHandler.h"
#include "shell/LogManager.h"

namespace Lumiva::AppManager {

using LumivaPro::Network::RequestController;
using LumivaPro::Network::TandemSettings;
using Platform::Threading::Task;

// Starts with a default record, so readers have one before the first fetch.
AppSettingsManager::AppSettingsManager() : currentSettings_(std::make_shared<TandemSettings>()) {}

std::shared_ptr<AppSettingsManager> AppSettingsManager::Instance() {
  static const auto instance = std::make_shared<AppSettingsManager>();
  // Registered whenever no source is, so that a registration taken back (as tests do) comes back
  // with the next use; a source registered by someone else stays.
  if (!IServerSettings::Current()) IServerSettings::Current(instance);
  return instance;
}

std::shared_ptr<TandemSettings> AppSettingsManager::CurrentSettings() const {
  std::lock_guard lock(mutex_);
  return currentSettings_;
}

std::shared_ptr<RequestController> AppSettingsManager::GetSettingsRequestController() {
  std::lock_guard lock(mutex_);
  if (!controller_) {
    controller_ = std::make_shared<RequestController>(LumivaPro::Network::LumivaRequestUrlConstructor::GetSettingsUrl);
  }
  return controller_;
}

// Needs the manager to be owned by a shared pointer, as Instance provides.
Task<> AppSettingsManager::RequestAppSettings() {
  return RequestAsync(std::static_pointer_cast<AppSettingsManager>(shared_from_this()));
}

// Taking self by value keeps the manager alive across the waits, even if the caller drops it.
Task<> AppSettingsManager::RequestAsync(std::shared_ptr<AppSettingsManager> self) {
  try {
    auto controller = self->GetSettingsRequestController();
    auto response = co_await controller->DoRequestAsync().ConfigureAwait(false);
    if (!response) co_return;
    auto body = co_await LumivaPro::Network::ReplyReading::BodyAsync(response).ConfigureAwait(false);
    LumivaPro::Network::ResponseHandler<TandemSettings> handler(*response, body);
    // An error or an unreadable record leaves the earlier settings in place.
    if (!handler.Error() && handler.Result()) {
      std::lock_guard lock(self->mutex_);
      self->currentSettings_ = handler.Result();
    }
  } catch (...) {
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
}

}  // namespace Lumiva::AppManager
