#pragma once

#include <memory>

namespace LumivaPro::Network {

class TandemSettings;

// The server-side application settings as the request layer reads them. The settings manager
// implements it and registers itself when it is created; until then there are no settings.
class IServerSettings {
 public:
  virtual ~IServerSettings() = default;

  virtual std::shared_ptr<TandemSettings> CurrentSettings() const = 0;

  // The registered source; null before one registered.
  static std::shared_ptr<IServerSettings> Current();
  static void Current(std::shared_ptr<IServerSettings> source);
  // The registered source's settings, or null.
  static std::shared_ptr<TandemSettings> CurrentOrNone();
};

}  // namespace LumivaPro::Network
