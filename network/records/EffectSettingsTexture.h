#pragma once

#include <optional>
#include <string>

#include "platform/json/Json.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Network {

// One file of an effect.
class EffectSettingsTexture : public Platform::Runtime::Object {
 public:
  using Text = std::optional<std::string>;

  // A packaged path or a download address.
  Text resource_url;
  Text texture_type;
  Text param_key;
  bool encrypted = false;
  Text icon;

  static const Platform::Json::Members<EffectSettingsTexture>& JsonMembers();
};

}  // namespace LumivaPro::Network
