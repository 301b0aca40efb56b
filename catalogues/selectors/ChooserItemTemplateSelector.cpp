/*
 * Picks the page template of an image chooser source by its class. The rows are the single list
 * behind both the lookup table and the registered template names.
 */
#include "catalogues/selectors/ChooserItemTemplateSelector.h"

#include <iterator>

#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace Lumiva::DataTemplateSelectors {

namespace {

using LumivaPro::DataTemplateSelectors::ClassRow;

// Classes are named as text, so the compiler does not notice a renamed view model; its row must be
// changed by hand.
constexpr ClassRow kChooserItemRows[] = {
    {"Lumiva::ViewModels::FreeToEditViewModel", "FTEItemsTemplate"},
    {"Lumiva::ViewModels::UserPicsViewModel", "UserPicsTemplate"},
    {"Lumiva::ViewModels::ComputerUploadsViewModel", "UploadFromCompTemplate"},
    {"Lumiva::ViewModels::ImageURLViewModel", "ImageURLTemplate"},
    {"Lumiva::ViewModels::UserCollectionViewModel", "UserCollectionTemplate"},
    {"Lumiva::ViewModels::DefaultChooserViewModel", "DefaultTemplate"},
};
// A seventh row fails to build until the header's ClassTemplateSelector<6> is raised as well.
static_assert(std::size(kChooserItemRows) == ChooserItemTemplateSelector::SlotCount);

// Built once from the rows and shared by the selectors of this class.
const LumivaPro::DataTemplateSelectors::ClassTable chooserItemTable(kChooserItemRows);

}  // namespace

ChooserItemTemplateSelector::ChooserItemTemplateSelector() : ClassTemplateSelector(chooserItemTable) {}

}  // namespace Lumiva::DataTemplateSelectors

PLATFORM_TYPE(Lumiva::DataTemplateSelectors::ChooserItemTemplateSelector) {
  using namespace Lumiva::DataTemplateSelectors;
  LumivaPro::DataTemplateSelectors::RegisterSelector(type, kChooserItemRows);
}
