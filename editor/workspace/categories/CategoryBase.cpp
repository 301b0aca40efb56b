/*
 * Keeps the title, icon address and tool kind shared by catalogue categories, and describes them
 * to the JSON reader and the type registry. The title and the tool kind are stored as text and
 * interpreted whenever they are asked for, so the stored form is what JSON reads and writes.
 */
#include "editor/workspace/categories/CategoryBase.h"

#include "platform/runtime/TypeBuilder.h"
#include "strings/LocalizedStrings.h"

namespace Lumiva::Editor::Categories {

using LumivaPro::Editor::ToolType;

std::string CategoryBase::title() const {
  // Leaves early so that the lookup gets a real key and the fallback below can dereference title_.
  if (!title_ || title_->empty()) return "";
  // The result is not kept: title_ still holds the key. A title such as "My Pack" that matches no
  // key is shown as it stands.
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(title_).value_or(*title_);
}

void CategoryBase::title(Text value) {
  title_ = std::move(value);
  NotifyPropertyChanged("title");
}

void CategoryBase::icon_url(Text value) {
  iconUrl_ = std::move(value);
  NotifyPropertyChanged("icon_url");
}

ToolType CategoryBase::ItemType() const {
  // Null is parsed as "" and a failed parse gives None, while the text in itemType stays
  // unchanged.
  return LumivaPro::Editor::ParseToolType(itemType.value_or("")).value_or(ToolType::None);
}

void CategoryBase::ItemType(ToolType value) { itemType = LumivaPro::Editor::ToString(value); }

std::shared_ptr<CategoryBase> CategoryBase::GetCategoryByName(
    const std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<CategoryBase>>>&,
    const std::string&) {
  return nullptr;
}

const Platform::Json::Members<CategoryBase>& CategoryBase::JsonMembers() {
  using Platform::Json::Members;
  static const auto members = Members<CategoryBase>(Platform::Json::Policy::DataMembers)
                                  .ReadIn(Platform::Json::ReadOrder::OrdinalKeys)
                                  .Field("name", &CategoryBase::name)
                                  .Field("title", &CategoryBase::title_)
                                  .Field("icon_url", &CategoryBase::iconUrl_)
                                  .Field("category_icon_selected", &CategoryBase::category_icon_selected)
                                  .Field("itemType", &CategoryBase::itemType)
                                  .Property("ItemType", &CategoryBase::ItemType, &CategoryBase::ItemType);
  return members;
}

}  // namespace Lumiva::Editor::Categories

PLATFORM_TYPE(Lumiva::Editor::Categories::IPackageSupport) {}
PLATFORM_TYPE(Lumiva::Editor::Categories::CategoryBase) {
  using Lumiva::Editor::Categories::CategoryBase;
  // The computed title below calls title(), so lists show the looked-up text and not the stored
  // key.
  type.Base<Lumiva::BindableBase>().Implements<Lumiva::Editor::Categories::IPackageSupport>();
  // The settings panel's lists show a category's title.
  type.ComputedProperty<std::string>(
      "title", [](const Platform::Runtime::Object& target) { return static_cast<const CategoryBase&>(target).title(); });
}
