/*
 * Finds an effect category by name and tells the JSON layer which fields of a category to fill.
 * The lookup compares the same name field that the JSON member table fills.
 */
#include "editor/workspace/categories/EffectCategory.h"

#include <exception>

#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/LogManager.h"

namespace Lumiva::Editor::Categories {

std::shared_ptr<EffectCategory> EffectCategory::GetCategoryByName(const List& categories,
                                                                  const std::optional<std::string>& name) {
  // An empty name stops here, so a category whose own name is empty is never returned.
  if (!categories || !name || name->empty()) return nullptr;
  try {
    // Lowered once, before the loop; "Retro" and "RETRO" both become "retro" and match.
    const std::string wanted = Platform::Runtime::Ascii::ToLower(*name);
    for (const auto& category : *categories) {
      if (category && category->name && Platform::Runtime::Ascii::ToLower(*category->name) == wanted) return category;
    }
  } catch (...) {
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
  return nullptr;
}

const Platform::Json::Members<EffectCategory>& EffectCategory::JsonMembers() {
  using C = EffectCategory;
  // The base's "name" is hidden before this class adds its own, so the key fills
  // EffectCategory::name and not the base's field.
  static const auto members = Platform::Json::Members<C>(Platform::Json::Policy::DataMembers)
                                  .ReadIn(Platform::Json::ReadOrder::OrdinalKeys)
                                  .Base<CategoryBase>()
                                  .Hide("name")
                                  .Field("name", &C::name)
                                  .Field("effects", &C::effects);
  return members;
}

}  // namespace Lumiva::Editor::Categories

PLATFORM_TYPE(Lumiva::Editor::Categories::EffectCategory) {
  type.Base<Lumiva::Editor::Categories::CategoryBase>();
}
