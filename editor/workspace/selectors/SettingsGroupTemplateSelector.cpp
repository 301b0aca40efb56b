/*
 * Picks the group strip for a selected sprite by one of two routes. Brush sprites go through
 * BrushSlot, which looks at the stamp's category, and the others through ResourceSlot, which looks
 * at the resource's kind; both give a slot number or nothing. Slots 0 to 4 belong to brushes and
 * the rest follow kResourceRows, so the position of a row there decides both the slot it selects
 * and the property name registered for it.
 */
#include "editor/workspace/selectors/SettingsGroupTemplateSelector.h"

#include <array>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "editor/document/ResourceContext.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/workspace/selectors/NamedClass.h"
#include "editor/workspace/selectors/TemplateSlotRegistration.h"
#include "network/records/Stamp.h"

namespace LumivaPro::DataTemplateSelectors {

namespace {

using Editor::ResourceItemType;
using Network::BrushCategory;

const NamedClass groupedSprite("LumivaPro::Editor::SpriteViewModelBase");

// Slots 0 to 4: the brush sprites.
constexpr std::size_t kEmptyBrush = 0;
// The slot numbers are written by hand and have to agree with the first five names in
// SettingsGroupTemplateNames: Dotted is 3, and name 3 is the dotted brushes' template.
constexpr std::pair<BrushCategory, std::size_t> kBrushRows[] = {{BrushCategory::Drawing, 1},
                                                                {BrushCategory::Artistic, 2},
                                                                {BrushCategory::Dotted, 3},
                                                                {BrushCategory::BrushesErase, 4}};

// From slot 5: the other sprites by resource kind. Brushes, ShapeErase, GroupSprites,
// MultiSelection and CanvasEffect have no row.
constexpr std::pair<ResourceItemType, std::string_view> kResourceRows[] = {
    {ResourceItemType::Canvas, "CanvasSettingsGroupTemplate"},
    {ResourceItemType::Photo, "PhotoSettingsGroupTemplate"},
    {ResourceItemType::Lut, "LutSettingsGroupTemplate"},
    {ResourceItemType::Text, "TextSettingsGroupTemplate"},
    {ResourceItemType::Magic, "MagicSettingsGroupTemplate"},
    {ResourceItemType::Mask, "MaskSettingsGroupTemplate"},
    {ResourceItemType::Polygon, "PolygonGroupTemplate"},
    {ResourceItemType::Sketch, "SketchSettingsGroupTemplate"},
    {ResourceItemType::SketchPolygon, "PolygonSketchSettingsGroupTemplate"},
    {ResourceItemType::SketchBackground, "BackgroundSketchSettingsGroupTemplate"},
    {ResourceItemType::Sticker, "StickerSettingsGroupTemplate"},
    {ResourceItemType::Stretch, "StretchSettingsGroupTemplate"},
    {ResourceItemType::PixelStretch, "PixelStretchSettingsGroupTemplate"},
    {ResourceItemType::DoubleExposureBackground, "DoubleExposureBackgroundSettingsGroupTemplate"},
    {ResourceItemType::DoubleExposureOverlay, "DoubleExposureOverlaySettingsGroupTemplate"},
    {ResourceItemType::ColorExposureBackground, "ColorExposureBackgroundSettingsGroupTemplate"},
    {ResourceItemType::ColorExposureOverlay, "ColorExposureOverlaySettingsGroupTemplate"},
    {ResourceItemType::StaticPhoto, "StaticPhotoSettingsGroupTemplate"},
    // A collage image is a cell of a template: the template group, not the collage one.
    {ResourceItemType::CollageImage, "TemplateGroupTemplate"},
    {ResourceItemType::Collage, "CollageGroupTemplate"},
    {ResourceItemType::StyleTransfer, "StyleTransferSettingsGroupTemplate"},
};
// One past the last brush slot. Text is row 3 of kResourceRows and so has slot 5 + 3 = 8; a
// further brush slot would mean raising this number and the header's count.
constexpr std::size_t kFirstResourceSlot = 5;
static_assert(kFirstResourceSlot + std::size(kResourceRows) == SettingsGroupTemplateSelector::SlotCount);

// Builds the names in slot order: the brush names are spelled out, the others are copied from the
// resource rows, so a new row needs no second entry here.
constexpr std::array<std::string_view, SettingsGroupTemplateSelector::SlotCount> SettingsGroupTemplateNames() {
  std::array<std::string_view, SettingsGroupTemplateSelector::SlotCount> names{
      "EmptySettingsGroupTemplate", "DrawingBrushesSettingsGroupTemplate", "ArtisticBrushesSettingsGroupTemplate",
      "DottedBrushesSettingsGroupTemplate", "EraseBrushesSettingsGroupTemplate"};
  for (std::size_t row = 0; row < std::size(kResourceRows); ++row)
    names[kFirstResourceSlot + row] = kResourceRows[row].second;
  return names;
}

// A brush without a stamp still gets a strip, the empty one in slot 0. A stamp whose category has
// no row gets none, which is a different answer from slot 0.
std::optional<std::size_t> BrushSlot(const Lumiva::EditorStartedContext::ResourceItems::ResourceContext& resource) {
  if (!resource.Stamp) return kEmptyBrush;
  for (const auto& [category, slot] : kBrushRows)
    if (resource.Stamp->BrushCategory == category) return slot;
  return std::nullopt;
}

// The row's position gives the slot: CollageImage is row 18 and answers 23. If a kind were listed
// twice, the first row would win.
std::optional<std::size_t> ResourceSlot(ResourceItemType kind) {
  for (std::size_t row = 0; row < std::size(kResourceRows); ++row)
    if (kResourceRows[row].first == kind) return kFirstResourceSlot + row;
  return std::nullopt;
}

}  // namespace

std::shared_ptr<Platform::UI::DataTemplate> SettingsGroupTemplateSelector::SelectTemplateCore(
    const Platform::Runtime::Value& item, const std::shared_ptr<Platform::UI::DependencyObject>&) {
  // Match gives null for a null item or one of another class, and dynamic_cast passes null
  // through, so one test of `model` covers those cases and a failed cast.
  const auto* model = dynamic_cast<const Editor::SpriteViewModelBase*>(groupedSprite.Match(item));
  if (!model || !model->ResourceContext()) return nullptr;
  const auto& resource = *model->ResourceContext();
  // The sprite's tool type picks the route, not the resource kind: a brush sprite is answered by
  // its stamp even if its resource kind has a row.
  auto slot =
      model->SpriteType() == Editor::ToolType::Brushes ? BrushSlot(resource) : ResourceSlot(resource.ResourceItemType);
  return slot ? Slot(*slot) : nullptr;
}

}  // namespace LumivaPro::DataTemplateSelectors

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::SettingsGroupTemplateSelector) {
  using namespace LumivaPro::DataTemplateSelectors;
  // The names come as a std::array, from which the array overloads cannot deduce a size, so the
  // slot count is given explicitly.
  RegisterSelector<SettingsGroupTemplateSelector::SlotCount>(type, SettingsGroupTemplateNames());
}
