/*
 * Finds the settings page for the selected sprite's current group or for a tool. A sprite's group
 * key is looked up by GroupSlot, and its position in kGroupKeys is the slot; the eraser and draw
 * tools have the two slots after the keys. The property names are derived from the same list:
 * TemplateNameOf takes a name from kNamedPages or builds it from the key's words. A new page
 * therefore starts with a key in kGroupKeys, and the header's slot count has to grow with it.
 */
#include "editor/workspace/selectors/SpriteSettingsTemplateSelector.h"

#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/document/SpriteViewModelBase.h"
#include "editor/workspace/ToolModelBase.h"
#include "editor/workspace/selectors/NamedClass.h"
#include "editor/workspace/selectors/TemplateSlotRegistration.h"
#include "platform/runtime/Ascii.h"

namespace LumivaPro::DataTemplateSelectors {

namespace {

const NamedClass settingsSprite("LumivaPro::Editor::SpriteViewModelBase");
const NamedClass tool("LumivaPro::Editor::ToolModelBase");

// A key's position is its slot, for selection and registration alike: CANVAS_BACKGROUND is entry
// 11 and so slot 11. Reordering the list moves both together. Each key has to be unique, since the
// lookup keeps the first position of a repeated one.
constexpr std::string_view kGroupKeys[] = {
    "BACKGROUND_SKETCH_ADJUST",
    "BACKGROUND_SKETCH_BLEND",
    "BACKGROUND_SKETCH_COLOR",
    "BACKGROUND_SKETCH_PATTERN",
    "BACKGROUND_SKETCH_POSITION",
    "BRUSHES_ARTISTIC_ADJUST",
    "BRUSHES_BLEND",
    "BRUSHES_COLOR",
    "BRUSHES_DOTTED_ADJUST",
    "BRUSHES_DRAWING_ADJUST",
    "BRUSHES_ERASE_ADJUST",
    "CANVAS_BACKGROUND",
    "CANVAS_COLOR",
    "CANVAS_GRADIENT",
    "COLLAGE_ADJUST",
    "COLLAGE_POSITION",
    "COLLAGE_REPLACE_IMAGE",
    "COLOR_EXPOSURE_BACKGROUND_ADJUST",
    "COLOR_EXPOSURE_OVERLAY_ADJUST",
    "COLOR_EXPOSURE_OVERLAY_BLEND",
    "DOUBLE_EXPOSURE_BACKGROUND_ADJUST",
    "DOUBLE_EXPOSURE_OVERLAY_ADJUST",
    "DOUBLE_EXPOSURE_OVERLAY_BLEND",
    "DOUBLE_EXPOSURE_OVERLAY_POSITION",
    "IMAGE_CHOOSER_EXPOSURE",
    "LUT_ADJUST",
    "LUT_BLEND",
    "LUT_TEXTURE",
    "MAGIC_ADJUST",
    "MAGIC_BLEND",
    "MASK_ADJUST",
    "MASK_BLEND",
    "MASK_POSITION",
    "PHOTO_ADJUST",
    "PHOTO_BLEND",
    "PHOTO_POSITION",
    "PHOTO_SHADOW",
    "PIXEL_STRETCH_POSITION",
    "POLYGON_ADJUST",
    "POLYGON_SKETCH_ADJUST",
    "POLYGON_SKETCH_BLEND",
    "POLYGON_SKETCH_COLOR",
    "POLYGON_STROKE",
    "SKETCH_ADJUST",
    "SKETCH_BLEND",
    "SKETCH_COLOR",
    "SKETCH_POSITION",
    "STATIC_PHOTO_ADJUST",
    "STICKER_ADJUST",
    "STICKER_BLEND",
    "STICKER_COLOR",
    "STICKER_SHADOW",
    "STRETCH_POSITION",
    "STYLE_ADJUST",
    "STYLE_BLEND",
    "TEXT_BLEND",
    "TEXT_COLOR",
    "TEXT_FONTS",
    "TEXT_HIGHLIGHT",
    "TEXT_PACKAGES",
    "TEXT_STROKE",
    "TEXT_TEXTURE",
    "WINDOWSPRITE_PHOTO_ADJUST",
    "WINDOWSPRITE_PHOTO_POSITION",
    "WINDOWSPRITE_REPLACE_IMAGE",
};

// The keys whose page is not named after the key's words.
constexpr std::pair<std::string_view, std::string_view> kNamedPages[] = {
    {"BRUSHES_ARTISTIC_ADJUST", "ArtisticBrushesAdjustSettingsTemplate"},
    {"BRUSHES_BLEND", "DrawingBrushesBlendSettingsTemplate"},
    {"BRUSHES_DOTTED_ADJUST", "DottedBrushesAdjustSettingsTemplate"},
    {"BRUSHES_DRAWING_ADJUST", "DrawingBrushesAdjustSettingsTemplate"},
    {"BRUSHES_ERASE_ADJUST", "EraseBrushesSettingsTemplate"},
    {"COLOR_EXPOSURE_BACKGROUND_ADJUST", "ColorExposureBackgroundSettingsTemplateAdjust"},
    {"COLOR_EXPOSURE_OVERLAY_ADJUST", "ColorExposureOverlaySettingsTemplateAdjust"},
    {"COLOR_EXPOSURE_OVERLAY_BLEND", "ColorExposureOverlaySettingsTemplateBlend"},
    {"DOUBLE_EXPOSURE_BACKGROUND_ADJUST", "DoubleExposureBackgroundSettingsTemplateAdjust"},
    {"DOUBLE_EXPOSURE_OVERLAY_ADJUST", "DoubleExposureOverlaySettingsTemplateAdjust"},
    {"DOUBLE_EXPOSURE_OVERLAY_BLEND", "DoubleExposureOverlaySettingsTemplateBlend"},
    {"DOUBLE_EXPOSURE_OVERLAY_POSITION", "DoubleExposureOverlaySettingsTemplatePosition"},
    {"IMAGE_CHOOSER_EXPOSURE", "ExposureSettingsTemplateImageChooser"},
    {"STRETCH_POSITION", "StretchPositionPositionSettingsTemplate"},
    {"STYLE_ADJUST", "StyleTransferAdjustSettingsTemplate"},
    {"STYLE_BLEND", "StyleTransferBlendSettingsTemplate"},
    {"WINDOWSPRITE_PHOTO_ADJUST", "WindowSpriteAdjustSettingsTemplate"},
    {"WINDOWSPRITE_PHOTO_POSITION", "WindowSpritePositionSettingsTemplate"},
    {"WINDOWSPRITE_REPLACE_IMAGE", "WindowSpriteReplaceImageSettingsTemplate"},
};

// After the group keys' slots: the draw and eraser tools'.
constexpr std::size_t kEraserSlot = std::size(kGroupKeys);
// With 65 group keys the eraser has slot 65 and the draw tool slot 66, which makes the 67 slots
// checked below.
constexpr std::size_t kDrawSlot = kEraserSlot + 1;
static_assert(kDrawSlot + 1 == SpriteSettingsTemplateSelector::SlotCount);

// Turns "PIXEL_STRETCH_POSITION" into "PixelStretchPositionSettingsTemplate": an underscore is
// dropped and marks the next character as an initial, and the other letters become lower case.
// Repeated underscores add nothing. The key is not checked here; TemplateNameOf rejects unknown
// keys before calling.
std::string WordsName(std::string_view key) {
  std::string name;
  bool initial = true;
  for (char c : key) {
    if (c == '_') {
      initial = true;
      continue;
    }
    name += initial ? Platform::Runtime::Ascii::ToUpper(c) : Platform::Runtime::Ascii::ToLower(c);
    initial = false;
  }
  return name + "SettingsTemplate";
}

// The slots' property names, in slot order.
const std::vector<std::string>& SpriteSettingsTemplateNames() {
  // Built once, at first use. The names are indexed by slot number during registration, so there
  // have to be at least as many as there are slots.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (auto key : kGroupKeys) all.push_back(SpriteSettingsTemplateSelector::TemplateNameOf(key));
    // The eraser comes before the draw tool, matching kEraserSlot and kDrawSlot.
    all.emplace_back("EraserSettingsTemplate");
    all.emplace_back("DrawSettingsTemplate");
    return all;
  }();
  return names;
}

// Exact lookup, letter case included; an unknown key gives nothing.
std::optional<std::size_t> GroupSlot(std::string_view key) {
  // The map is built at first use and deliberately not freed, so it stays usable while static
  // objects are destroyed at exit. Its keys are views of the literals in kGroupKeys, which live as
  // long as the program.
  static const auto* slots = [] {
    auto* byKey = new std::unordered_map<std::string_view, std::size_t>();
    for (std::size_t slot = 0; slot < std::size(kGroupKeys); ++slot) byKey->emplace(kGroupKeys[slot], slot);
    return byKey;
  }();
  auto found = slots->find(key);
  if (found == slots->end()) return std::nullopt;
  return found->second;
}

}  // namespace

std::string SpriteSettingsTemplateSelector::TemplateNameOf(std::string_view groupKey) {
  // The key has to be in kGroupKeys before a name is looked for, so an entry in kNamedPages alone
  // gives a key no page.
  if (!GroupSlot(groupKey)) return {};
  for (const auto& [key, name] : kNamedPages)
    if (key == groupKey) return std::string(name);
  // Reached by keys without a name of their own: "LUT_ADJUST" gives "LutAdjustSettingsTemplate".
  return WordsName(groupKey);
}

std::shared_ptr<Platform::UI::DataTemplate> SpriteSettingsTemplateSelector::SelectTemplateCore(
    const Platform::Runtime::Value& item, const std::shared_ptr<Platform::UI::DependencyObject>&) {
  // An item that is a sprite is settled in this block: with no current group, or with a key that
  // has no page, it gets no template and the tool test is not tried.
  if (const auto* model = dynamic_cast<const Editor::SpriteViewModelBase*>(settingsSprite.Match(item))) {
    const auto& group = model->CurrentSettingsGroup();
    if (!group) return nullptr;
    auto slot = GroupSlot(group->GroupKey);
    return slot ? Slot(*slot) : nullptr;
  }
  if (const auto* toolModel = dynamic_cast<const Editor::ToolModelBase*>(tool.Match(item))) {
    // Tools are told apart by their kind, not by their class; a tool of any other kind has no page
    // here.
    switch (toolModel->Kind()) {
      case Editor::ToolKind::EraserToolModel: return Slot(kEraserSlot);
      case Editor::ToolKind::DrawToolModel: return Slot(kDrawSlot);
      default: return nullptr;
    }
  }
  return nullptr;
}

}  // namespace LumivaPro::DataTemplateSelectors

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::SpriteSettingsTemplateSelector) {
  using namespace LumivaPro::DataTemplateSelectors;
  // The names are a vector, whose size is not part of its type, so the slot count is given
  // explicitly.
  RegisterSelector<SpriteSettingsTemplateSelector::SlotCount>(type, SpriteSettingsTemplateNames());
}
