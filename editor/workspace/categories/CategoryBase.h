#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/workspace/categories/IPackageSupport.h"
#include "platform/json/Members.h"
#include "platform/runtime/ObservableCollection.h"
#include "shell/BindableBase.h"
#include "shell/ToolType.h"

namespace Lumiva::Editor::Categories {

// The common base of catalogue categories.
class CategoryBase : public BindableBase, public IPackageSupport {
 public:
  using Text = std::optional<std::string>;

  Text name;
  Text category_icon_selected;
  // The tool kind as text (a tool name).
  Text itemType;

  // "" while the title is null or empty; otherwise the text of the key it names, or the title
  // itself when no key has that name.
  std::string title() const;
  void title(Text value);
  // "" for null.
  std::string icon_url() const { return iconUrl_.value_or(""); }
  void icon_url(Text value);
  // itemType as a tool name (letter case counts), None when it names none.
  LumivaPro::Editor::ToolType ItemType() const;
  void ItemType(LumivaPro::Editor::ToolType value);

  // Always none.
  static std::shared_ptr<CategoryBase> GetCategoryByName(
      const std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<CategoryBase>>>& categories,
      const std::string& name);

  static const Platform::Json::Members<CategoryBase>& JsonMembers();

 private:
  Text title_ = std::string();
  Text iconUrl_ = std::string();
};

}  // namespace Lumiva::Editor::Categories
