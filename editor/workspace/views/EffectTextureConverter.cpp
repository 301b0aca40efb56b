/*
 * Converts boxed shared pointers between two static types, for a binding whose ends box the same
 * object differently. Both directions keep no state and ignore the target type, parameter and
 * language.
 */
#include "editor/workspace/views/EffectTextureConverter.h"

#include <memory>

#include "editor/document/IEffectTexture.h"
#include "editor/workspace/categories/Detail.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Views {

using Entry = std::shared_ptr<Lumiva::Editor::Categories::Detail>;
using Texture = std::shared_ptr<Editor::IEffectTexture>;

Platform::Runtime::Value EffectTextureConverter::Convert(const Platform::Runtime::Value& value, std::type_index,
                                                         const Platform::Runtime::Value&, const std::string&) {
  const auto* texture = value.TryGet<Texture>();
  if (!texture) return {};
  // Checked at run time: a texture of another class becomes a null Entry.
  return Entry(std::dynamic_pointer_cast<Lumiva::Editor::Categories::Detail>(*texture));
}

Platform::Runtime::Value EffectTextureConverter::ConvertBack(const Platform::Runtime::Value& value, std::type_index,
                                                             const Platform::Runtime::Value&, const std::string&) {
  if (!value.Is<Entry>()) return {};
  // An upcast, so it needs no run-time check.
  return Texture(value.As<Entry>());
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::EffectTextureConverter) {}
