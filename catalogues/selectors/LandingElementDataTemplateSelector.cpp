/*
 * Maps three landing tile classes to named template slots, with one row array serving both the
 * class lookup handed to the base class and the registration of the slots.
 */
#include "catalogues/selectors/LandingElementDataTemplateSelector.h"

#include <iterator>

#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace Lumiva::DataTemplateSelectors {

namespace {

using LumivaPro::DataTemplateSelectors::ClassRow;

constexpr ClassRow kLandingElementDataRows[] = {
    {"Lumiva::ViewModels::Landing::LandingQuickElement", "LandingQuickElementDataTemplate"},
    {"Lumiva::ViewModels::FreeToEditViewModel", "LandingFreeToEditDataTemplate"},
    {"Lumiva::ViewModels::Landing::LandingTemplateElement", "LandingTemplateElementDataTemplate"},
};
// Three rows must meet the 3 given to ClassTemplateSelector in the header; changing one without
// the other stops the build here.
static_assert(std::size(kLandingElementDataRows) == LandingElementDataTemplateSelector::SlotCount);

const LumivaPro::DataTemplateSelectors::ClassTable landingElementDataTable(kLandingElementDataRows);

}  // namespace

LandingElementDataTemplateSelector::LandingElementDataTemplateSelector() : ClassTemplateSelector(landingElementDataTable) {}

}  // namespace Lumiva::DataTemplateSelectors

PLATFORM_TYPE(Lumiva::DataTemplateSelectors::LandingElementDataTemplateSelector) {
  using namespace Lumiva::DataTemplateSelectors;
  // Passing the lookup's own rows keeps the registered slot names and the lookup from drifting
  // apart.
  LumivaPro::DataTemplateSelectors::RegisterSelector(type, kLandingElementDataRows);
}
