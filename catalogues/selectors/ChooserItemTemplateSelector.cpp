#include "catalogues/selectors/ChooserItemTemplateSelector.h"

#include <iterator>

#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace Lumiva::DataTemplateSelectors {

namespace {

using LumivaPro::DataTemplateSelectors::ClassRow;

constexpr ClassRow kRows[] = {
    {"Lumiva::ViewModels::FreeToEditViewModel", "FTEItemsTemplate"},
    {"Lumiva::ViewModels::UserPicsViewModel", "UserPicsTemplate"},
    {"Lumiva::ViewModels::ComputerUploadsViewModel", "UploadFromCompTemplate"},
    {"Lumiva::ViewModels::ImageURLViewModel", "ImageURLTemplate"},
    {"Lumiva::ViewModels::UserCollectionViewModel", "UserCollectionTemplate"},
    {"Lumiva::ViewModels::DefaultChooserViewModel", "DefaultTemplate"},
};
static_assert(std::size(kRows) == ChooserItemTemplateSelector::SlotCount);

const LumivaPro::DataTemplateSelectors::ClassTable table(kRows);

}  // namespace

ChooserItemTemplateSelector::ChooserItemTemplateSelector() : ClassTemplateSelector(table) {}

}  // namespace Lumiva::DataTemplateSelectors

PLATFORM_TYPE(Lumiva::DataTemplateSelectors::ChooserItemTemplateSelector) {
  using namespace Lumiva::DataTemplateSelectors;
  LumivaPro::DataTemplateSelectors::RegisterSelector(type, kRows);
}
