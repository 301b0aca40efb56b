#include "catalogues/selectors/UserPhotosTemplateSelector.h"

#include <iterator>

#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace Lumiva::DataTemplateSelectors {

namespace {

using LumivaPro::DataTemplateSelectors::ClassRow;

constexpr ClassRow kRows[] = {
    {"Lumiva::ViewModels::UserCollectionViewModel", "UserCollectionsTemplate"},
    {"Lumiva::ViewModels::UserPicsViewModel", "UserProfilePhotosTemplate"},
    {"Lumiva::ViewModels::RecentsViewModel", "RecentsTemplate"},
};
static_assert(std::size(kRows) == UserPhotosTemplateSelector::SlotCount);

const LumivaPro::DataTemplateSelectors::ClassTable table(kRows);

}  // namespace

UserPhotosTemplateSelector::UserPhotosTemplateSelector() : ClassTemplateSelector(table) {}

}  // namespace Lumiva::DataTemplateSelectors

PLATFORM_TYPE(Lumiva::DataTemplateSelectors::UserPhotosTemplateSelector) {
  using namespace Lumiva::DataTemplateSelectors;
  LumivaPro::DataTemplateSelectors::RegisterSelector(type, kRows);
}
