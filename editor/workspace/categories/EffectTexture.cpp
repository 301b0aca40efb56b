/*
 * Describes an effect texture to the JSON layer by tying each catalogue key to the field of the
 * same name. The table is built on the first call and then shared by reference.
 */
#include "editor/workspace/categories/EffectTexture.h"

#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::Editor::Categories {

const Platform::Json::Members<EffectTexture>& EffectTexture::JsonMembers() {
  using T = EffectTexture;
  // A field added to the class also needs a row here to take part in the mapping.
  static const auto members = Platform::Json::Members<T>(Platform::Json::Policy::DataMembers)
                                  .Field("resource_url", &T::resource_url)
                                  .Field("texture_type", &T::texture_type)
                                  .Field("param_key", &T::param_key)
                                  .Field("icon", &T::icon)
                                  .Field("encrypted", &T::encrypted);
  return members;
}

}  // namespace Lumiva::Editor::Categories

PLATFORM_TYPE(Lumiva::Editor::Categories::EffectTexture) { type.Base<Platform::Runtime::Object>(); }
