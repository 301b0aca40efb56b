/*
 * Chooses a sprite's canvas overlay by its class. One table of rows drives everything: the base
 * selector finds the item's row in spriteTable and answers the slot of the same number, and
 * registration names that slot from the same row. A text sprite, for example, matches row 3 and
 * gets slot 3, which is registered as TextTransformSpriteTemplate.
 */
#include "editor/workspace/selectors/SpriteTemplateSelector.h"

#include <iterator>

#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace LumivaPro::DataTemplateSelectors {

namespace {

// No later class derives from an earlier one, so the order only matters for classes not yet built.
constexpr ClassRow kSpriteRows[] = {
    {"LumivaPro::Editor::SketchSpriteViewModel", "SketchSpriteTemplate"},
    {"LumivaPro::Editor::MagicSpriteViewModel", "MagicSpriteTemplate"},
    {"LumivaPro::Editor::CanvasSpriteViewModel", "CanvasTransformSpriteTemplate"},
    {"LumivaPro::Editor::TextSpriteViewModel", "TextTransformSpriteTemplate"},
    {"LumivaPro::Editor::ImageSpriteViewModel", "ImageTransformTemplate"},
    {"LumivaPro::Editor::PolygonSpriteViewModel", "PolygonSpriteTemplate"},
    {"LumivaPro::Editor::LutEffectSpriteViewModel", "LutEffectSpriteTemplate"},
    {"LumivaPro::Editor::RunoutSpriteViewModel", "RunoutSpriteTemplate"},
    {"LumivaPro::Editor::CanvasEffectSpriteViewModel", "CanvasEffectSpriteTemplate"},
    {"LumivaPro::Editor::StyleTransferSpriteViewModel", "StyleTransferSpriteTemplate"},
    {"LumivaPro::Editor::BrushSpriteViewModel", "BrushesSpriteTemplate"},
    {"LumivaPro::Editor::WindowSpriteViewModel", "WindowSpriteTemplate"},
    {"LumivaPro::Editor::CollageFrameSpriteViewModel", "CollageSpriteTemplate"},
};

// A new row needs the slot count in the header raised with it.
static_assert(std::size(kSpriteRows) == SpriteTemplateSelector::SlotCount);
// Shared by all instances of the selector, so a class decided for one is already known to the
// others.
const ClassTable spriteTable(kSpriteRows);

}  // namespace

// The base keeps a reference to the table, not a copy, so the table has to outlive each selector.
SpriteTemplateSelector::SpriteTemplateSelector() : ClassTemplateSelector(spriteTable) {}

}  // namespace LumivaPro::DataTemplateSelectors

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::SpriteTemplateSelector) {
  using namespace LumivaPro::DataTemplateSelectors;
  RegisterSelector(type, kSpriteRows);
}
