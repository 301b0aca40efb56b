#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/workspace/categories/CategoryBase.h"
#include "editor/workspace/categories/EffectItem.h"
#include "platform/runtime/ObservableCollection.h"

namespace Lumiva::Editor::Categories {

// A category of the effect catalogue. Its `name` is the one the catalogue's "name" key fills; it
// hides the base's.
class EffectCategory : public CategoryBase {
 public:
  using List = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<EffectCategory>>>;

  Text name;
  std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<EffectItem>>> effects;

  // The first category whose name equals `name` with ASCII letter case ignored; none without a
  // list, for an empty or absent name, or when nothing matches. A failure is logged and gives none.
  static std::shared_ptr<EffectCategory> GetCategoryByName(const List& categories,
                                                           const std::optional<std::string>& name);

  static const Platform::Json::Members<EffectCategory>& JsonMembers();
};

}  // namespace Lumiva::Editor::Categories
