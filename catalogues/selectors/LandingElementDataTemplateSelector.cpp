#include "catalogues/selectors/LandingElementDataTemplateSelector.h"

#include <iterator>

#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace Lumiva::DataTemplateSelectors {

namespace {

using LumivaPro::DataTemplateSelectors::ClassRow;

constexpr ClassRow kRows[] = {
    {"Lumiva::ViewModels::Landing::LandingQuickElement", "LandingQuickElementDataTemplate"},
    {"Lumiva::ViewModels::FreeToEditViewModel", "LandingFreeToEditDataTemplate"},
    {"Lumiva::ViewModels::Landing::LandingTemplateElement", "LandingTemplateElementDataTemplate"},
};
static_assert(std::size(kRows) == LandingElementDataTemplateSelector::SlotCount);

const LumivaPro::DataTemplateSelectors::ClassTable table(kRows);

}  // namespace

LandingElementDataTemplateSelector::LandingElementDataTemplateSelector() : ClassTemplateSelector(table) {}

}  // namespace Lumiva::DataTemplateSelectors

PLATFORM_TYPE(Lumiva::DataTemplateSelectors::LandingElementDataTemplateSelector) {
  using namespace Lumiva::DataTemplateSelectors;
  LumivaPro::DataTemplateSelectors::RegisterSelector(type, kRows);
}
