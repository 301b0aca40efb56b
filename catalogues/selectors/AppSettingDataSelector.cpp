/*
 * Picks the template of a preferences panel from one list of class and template names. The list
 * feeds both the lookup table given to the base class and the registration of the type.
 */
#include "catalogues/selectors/AppSettingDataSelector.h"

#include <iterator>

#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace Lumiva::DataTemplateSelectors {

namespace {

using LumivaPro::DataTemplateSelectors::ClassRow;

constexpr ClassRow kAppSettingRows[] = {
    {"Lumiva::ViewModels::AppSettingsExplorers::LanguagesViewModel", "LanguagesTemplate"},
    {"Lumiva::ViewModels::AppSettingsExplorers::AppAboutViewModel", "AppAboutTemplate"},
    {"Lumiva::ViewModels::AppSettingsExplorers::UserSettingsViewModel", "UserSettingsTemplate"},
};
// Stops the build when a row is added or removed without changing the count in the header.
static_assert(std::size(kAppSettingRows) == AppSettingDataSelector::SlotCount);

// One table serves all selectors of this class.
const LumivaPro::DataTemplateSelectors::ClassTable appSettingTable(kAppSettingRows);

}  // namespace

AppSettingDataSelector::AppSettingDataSelector() : ClassTemplateSelector(appSettingTable) {}

}  // namespace Lumiva::DataTemplateSelectors

PLATFORM_TYPE(Lumiva::DataTemplateSelectors::AppSettingDataSelector) {
  using namespace Lumiva::DataTemplateSelectors;
  LumivaPro::DataTemplateSelectors::RegisterSelector(type, kAppSettingRows);
}
