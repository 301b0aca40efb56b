/*
 * Chooses a category header in two steps: an item that is a category is mapped from its tool to a
 * slot, and a shop package takes the mask slot. Anything else gets no template.
 */
#include "catalogues/selectors/CategoryTemplateSelector.h"

#include <optional>
#include <string_view>

#include "catalogues/selectors/CatalogueClasses.h"
#include "editor/workspace/categories/CategoryBase.h"
#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

namespace {

using LumivaPro::Editor::ToolType;

const NamedClass categoryBase("Lumiva::Editor::Categories::CategoryBase");

// Listed in the order of the header's slot enum, because a name carries no slot number; keep the
// two in step.
constexpr std::string_view kCategoryNames[] = {"StandartCategoryTemplate", "MaskCategoryTemplate", "BrushesCategoryTemplate",
                                       "AdjustBrushCategoryTemplate", "TextCategoryTemplate"};

// Four tools share the standard header. A tool without a case yields nullopt rather than a default
// slot, so a new tool shows no header until it is added here.
std::optional<std::size_t> SlotOf(ToolType tool) {
  switch (tool) {
    case ToolType::AddPhoto:
    case ToolType::Sticker:
    case ToolType::Canvas:
    case ToolType::Effect: return CategoryTemplateSelector::StandartCategoryTemplate;
    case ToolType::Mask: return CategoryTemplateSelector::MaskCategoryTemplate;
    case ToolType::Brushes: return CategoryTemplateSelector::BrushesCategoryTemplate;
    case ToolType::AdjustBrush: return CategoryTemplateSelector::AdjustBrushCategoryTemplate;
    case ToolType::AddText: return CategoryTemplateSelector::TextCategoryTemplate;
    default: return std::nullopt;
  }
}

}  // namespace

std::shared_ptr<Platform::UI::DataTemplate> CategoryTemplateSelector::SelectTemplateCore(
    const Platform::Runtime::Value& item) {
  // Match goes by class name and the cast then gives typed access. A failed match is null, and
  // casting null stays null, so other items skip the block.
  if (const auto* category = dynamic_cast<const Lumiva::Editor::Categories::CategoryBase*>(categoryBase.Match(item))) {
    // The item type is read exactly: "sticker" names no tool.
    if (auto slot = SlotOf(category->ItemType())) return Slot(*slot);
  }
  // A category whose tool has no slot also comes through here before ending at null.
  if (Classes::ShopPackageModel.Match(item)) return Slot(MaskCategoryTemplate);
  return nullptr;
}

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::ExplorerSelectors::CategoryTemplateSelector) {
  using namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors;
  RegisterSelector(type, kCategoryNames);
}
