/*
 * Pairs the two stock photo content classes with their template slots, and uses the same rows for
 * the class lookup and for the type registration.
 */
#include "catalogues/selectors/PhotoContentTemplateSelector.h"

#include <iterator>

#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace Lumiva::DataTemplateSelectors {

namespace {

using LumivaPro::DataTemplateSelectors::ClassRow;

constexpr ClassRow kPhotoContentRows[] = {
    {"LumivaPro::Network::UnsplashPhotoContent", "UnsplashDataTemplate"},
    {"LumivaPro::Network::DepositPhotoContent", "DepositDataTemplate"},
};
// A third photo source needs a row above and a 3 in the header's template argument; this check
// fails until both agree.
static_assert(std::size(kPhotoContentRows) == PhotoContentTemplateSelector::SlotCount);

const LumivaPro::DataTemplateSelectors::ClassTable photoContentTable(kPhotoContentRows);

}  // namespace

PhotoContentTemplateSelector::PhotoContentTemplateSelector() : ClassTemplateSelector(photoContentTable) {}

}  // namespace Lumiva::DataTemplateSelectors

PLATFORM_TYPE(Lumiva::DataTemplateSelectors::PhotoContentTemplateSelector) {
  using namespace Lumiva::DataTemplateSelectors;
  LumivaPro::DataTemplateSelectors::RegisterSelector(type, kPhotoContentRows);
}
