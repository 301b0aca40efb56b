#pragma once

#include <optional>
#include <string>

#include "platform/json/Members.h"
#include "platform/runtime/Object.h"

namespace Lumiva::Editor::Categories {

// One texture of a catalogue effect. `encrypted` textures hold enciphered bytes that only the
// image-processing component reads.
class EffectTexture : public Platform::Runtime::Object {
 public:
  using Text = std::optional<std::string>;

  Text resource_url;
  Text texture_type;
  Text param_key;
  Text icon;
  bool encrypted = false;

  static const Platform::Json::Members<EffectTexture>& JsonMembers();
};

}  // namespace Lumiva::Editor::Categories
