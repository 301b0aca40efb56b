/*
 * Maps one effect file's address, type, parameter key, encryption flag and icon to JSON.
 */
#include "network/records/EffectSettingsTexture.h"

namespace LumivaPro::Network {

const Platform::Json::Members<EffectSettingsTexture>& EffectSettingsTexture::JsonMembers() {
  using T = EffectSettingsTexture;
  // The table holds pointers to members, not values, so a single copy serves all textures. A field
  // added to the class needs an entry here to take part.
  static const auto members = Platform::Json::Members<T>(Platform::Json::Policy::MemberName)
                                  .Field("resource_url", &T::resource_url)
                                  .Field("texture_type", &T::texture_type)
                                  .Field("param_key", &T::param_key)
                                  .Field("encrypted", &T::encrypted)
                                  .Field("icon", &T::icon);
  return members;
}

}  // namespace LumivaPro::Network
