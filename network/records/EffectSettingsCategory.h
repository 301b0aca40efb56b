#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/io/VFile.h"
#include "network/records/EffectSettingsItem.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Network {

// A category of effects of the server settings.
class EffectSettingsCategory : public Platform::Runtime::Object {
 public:
  using Text = std::optional<std::string>;
  using ItemList = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<EffectSettingsItem>>>;

  Text category_id;
  // The key of the category's name in the text table.
  Text category_localized_key;
  Text icon;
  ItemList effects;

  // A new list of the first four effects (fewer when there are fewer; empty without effects).
  ItemList shortEffects() const;

  // The effect's file at `address`: downloaded once through the shared general downloader and
  // served from its cache afterwards.
  virtual Platform::Threading::Task<std::shared_ptr<Lumiva::IO::VFile>> CreateVFileFromEffect(
      std::string address, Platform::Threading::CancellationToken token);

  static const Platform::Json::Members<EffectSettingsCategory>& JsonMembers();
};

// A category of the packaged effect catalogue: its effect files are package paths.
class LocalEffectSettingsCategory : public EffectSettingsCategory {
 public:
  // A file whose path is `address` itself; nothing is downloaded.
  Platform::Threading::Task<std::shared_ptr<Lumiva::IO::VFile>> CreateVFileFromEffect(
      std::string address, Platform::Threading::CancellationToken token) override;

  static const Platform::Json::Members<LocalEffectSettingsCategory>& JsonMembers();
};

}  // namespace LumivaPro::Network
