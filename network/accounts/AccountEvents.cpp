/*
 * Turns a finished registration into one logged event: the provider's name and the action become
 * its parameters, which are then moved on to the log manager under the event's key.
 */
#include "network/accounts/AccountEvents.h"

#include <string>

#include "analytics/Common/EventBuilder.h"
#include "analytics/Common/KeyConstants.h"
#include "shell/LogManager.h"

namespace LumivaPro::Network {

void AccountEvents::LogRegistrationDone(NetworkType provider, std::string_view action) {
  auto parameters =
      Analytics::Common::EventBuilder::Instance()->AppRegistrationDone(NetworkTypeName(provider), std::string(action));
  Managers::LogManager::LogEvent(std::string(Analytics::Common::KeyConstants::RegistrationDonePC), std::move(parameters));
}

}  // namespace LumivaPro::Network
