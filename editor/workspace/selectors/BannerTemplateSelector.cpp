/*
 * Chooses the thumbnail template for a layer row from its banner type, and gives none for an item
 * that is not a layer row or has another type.
 */
#include "editor/workspace/selectors/BannerTemplateSelector.h"

#include <string_view>

#include "editor/document/LayerItemModel.h"
#include "editor/workspace/selectors/NamedClass.h"
#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace LumivaPro::DataTemplateSelectors {

namespace {

const NamedClass layerRow("LumivaPro::Editor::LayerItemModel");

// Kept in the order of the header's enum: "BannerURI" at index 1 goes with slot 1. A new slot
// needs its name at the same position.
constexpr std::string_view kBannerNames[] = {"BannerWB", "BannerURI", "BannerSVG"};

}  // namespace

std::shared_ptr<Platform::UI::DataTemplate> BannerTemplateSelector::SelectTemplateCore(
    const Platform::Runtime::Value& item, const std::shared_ptr<Platform::UI::DependencyObject>&) {
  // The cast turns a null match into null as well, so the one check below covers both an unmatched
  // item and a wrong type.
  const auto* row = dynamic_cast<const Editor::LayerItemModel*>(layerRow.Match(item));
  if (!row) return nullptr;
  switch (row->BannerType()) {
    case Editor::LayerModelType::BannerWB: return Slot(BannerWB);
    case Editor::LayerModelType::BannerURI: return Slot(BannerURI);
    case Editor::LayerModelType::BannerSVG: return Slot(BannerSVG);
    default: return nullptr;
  }
}

}  // namespace LumivaPro::DataTemplateSelectors

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::BannerTemplateSelector) {
  using namespace LumivaPro::DataTemplateSelectors;
  RegisterSelector(type, kBannerNames);
}
