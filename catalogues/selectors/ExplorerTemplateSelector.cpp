/*
 * Picks the template of an items explorer by the class of its view model. One list of rows drives
 * everything: it fills the lookup table that the constructor hands to the base class, and it names
 * the templates when the type is registered. Supporting a further explorer therefore means a new
 * row and a matching slot count.
 */
#include "catalogues/selectors/ExplorerTemplateSelector.h"

#include <iterator>

#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

namespace {

// Class names are written in full, and LutEffectExplorerViewModel is in LumivaPro while the others
// are in Lumiva. Template names follow no fixed pattern (SketchDataTemplate,
// RunoutExplorerTemplate), so copy them exactly instead of deriving them from the class.
constexpr ClassRow kExplorerRows[] = {
    {"Lumiva::ViewModels::ItemsExplorers::ShapeEraseExplorerViewModel", "ShapeEraseExplorerTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::SketchExplorerViewModel", "SketchDataTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::MagicExplorerViewModel", "MagicDataTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::CanvasEffectExplorerViewModel", "CanvasEffectExplorerTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::StyleTransferExplorerViewModel", "StyleTransferExplorerTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::CanvasExplorerViewModel", "CanvasExplorerTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::PhotoExplorerViewModel", "PhotoExplorerTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::TextExplorerViewModel", "TextExplorerTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::StickerExplorerViewModel", "StickerExplorerTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::MaskExplorerViewModel", "MaskExplorerTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::TemplateExplorerViewModel", "TemplateExplorerTemplate"},
    {"LumivaPro::ViewModels::ItemsExplorers::LutEffectExplorerViewModel", "LutEffectExplorerTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::RunOutExplorerViewModel", "RunoutExplorerTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::BrushesExplorerViewModel", "BrushesExplorerTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::ExposureExplorerViewModel", "ExposureExplorerTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::CollageTemplateExplorerViewModel", "CollageTemplateExplorerTemplate"},
    {"Lumiva::ViewModels::ItemsExplorers::CollageGridExplorerViewModel", "CollageGridExplorerTemplate"},
};
// Keeps the number of rows equal to the selector's slots; a mismatch fails the build.
static_assert(std::size(kExplorerRows) == ExplorerTemplateSelector::SlotCount);

// Built once from the rows; each selector is constructed with this same table.
const ClassTable explorerTable(kExplorerRows);

}  // namespace

ExplorerTemplateSelector::ExplorerTemplateSelector() : ClassTemplateSelector(explorerTable) {}

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::ExplorerSelectors::ExplorerTemplateSelector) {
  using namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors;
  // Uses the same rows as the lookup, so the registered names and the looked-up names cannot drift
  // apart.
  RegisterSelector(type, kExplorerRows);
}
