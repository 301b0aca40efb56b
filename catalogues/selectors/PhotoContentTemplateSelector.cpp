#include "catalogues/selectors/PhotoContentTemplateSelector.h"

#include <iterator>

#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace Lumiva::DataTemplateSelectors {

namespace {

using LumivaPro::DataTemplateSelectors::ClassRow;

constexpr ClassRow kRows[] = {
    {"LumivaPro::Network::UnsplashPhotoContent", "UnsplashDataTemplate"},
    {"LumivaPro::Network::DepositPhotoContent", "DepositDataTemplate"},
};
static_assert(std::size(kRows) == PhotoContentTemplateSelector::SlotCount);

const LumivaPro::DataTemplateSelectors::ClassTable table(kRows);

}  // namespace

PhotoContentTemplateSelector::PhotoContentTemplateSelector() : ClassTemplateSelector(table) {}

}  // namespace Lumiva::DataTemplateSelectors

PLATFORM_TYPE(Lumiva::DataTemplateSelectors::PhotoContentTemplateSelector) {
  using namespace Lumiva::DataTemplateSelectors;
  LumivaPro::DataTemplateSelectors::RegisterSelector(type, kRows);
}
