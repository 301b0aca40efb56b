/*
 * Links three photo page view models to their template slots through one row array, shared by the
 * class lookup and the type registration.
 */
#include "catalogues/selectors/UserPhotosTemplateSelector.h"

#include <iterator>

#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace Lumiva::DataTemplateSelectors {

namespace {

using LumivaPro::DataTemplateSelectors::ClassRow;

constexpr ClassRow kUserPhotosRows[] = {
    {"Lumiva::ViewModels::UserCollectionViewModel", "UserCollectionsTemplate"},
    {"Lumiva::ViewModels::UserPicsViewModel", "UserProfilePhotosTemplate"},
    {"Lumiva::ViewModels::RecentsViewModel", "RecentsTemplate"},
};
// Guards the pairing of the rows with the header's template argument of 3.
static_assert(std::size(kUserPhotosRows) == UserPhotosTemplateSelector::SlotCount);

// One table serves every instance of the selector, so it has to be initialised before the first
// selector is constructed.
const LumivaPro::DataTemplateSelectors::ClassTable userPhotosTable(kUserPhotosRows);

}  // namespace

UserPhotosTemplateSelector::UserPhotosTemplateSelector() : ClassTemplateSelector(userPhotosTable) {}

}  // namespace Lumiva::DataTemplateSelectors

PLATFORM_TYPE(Lumiva::DataTemplateSelectors::UserPhotosTemplateSelector) {
  using namespace Lumiva::DataTemplateSelectors;
  LumivaPro::DataTemplateSelectors::RegisterSelector(type, kUserPhotosRows);
}
