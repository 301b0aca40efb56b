/*
 * Gives markup either the title or the layouts of one collage category, chosen by the converter
 * parameter; the conversion goes one way.
 */
#include "pages/Views/ElementExplorers/CollageCategoryConverter.h"

#include <memory>

#include "editor/document/CollageCategory.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Views::ElementExplorers {

using Platform::Runtime::Value;

Value CollageCategoryConverter::Convert(const Value& value, std::type_index, const Value& parameter, const std::string&) {
  const auto* held = value.TryGet<std::shared_ptr<LumivaPro::Editor::CollageCategory>>();
  // A Value can hold the right pointer type and still hold null, so both are tested before the
  // reference below is taken.
  if (!held || !*held || !parameter.Is<std::string>()) return {};
  const auto& category = **held;
  const auto part = parameter.As<std::string>();
  // An empty string in name still wins; Category stands in only when name has no value, and with
  // neither the title is "".
  if (part == "Title") return Value(category.name.value_or(category.Category.value_or(std::string())));
  if (part != "Layouts") return {};
  // A category without Details still gives a list, with zero items, while null layouts are left
  // out: {a, null, b} becomes two entries.
  auto layouts = std::make_shared<Platform::Runtime::ObservableCollection<Value>>();
  if (category.Details)
    for (const auto& layout : *category.Details)
      if (layout) layouts->Add(Value(layout));
  return Value(std::static_pointer_cast<Platform::Runtime::Object>(layouts));
}

Value CollageCategoryConverter::ConvertBack(const Value&, std::type_index, const Value&, const std::string&) { return {}; }

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::CollageCategoryConverter) {}
