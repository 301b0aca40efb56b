#include "tests/catalogues/selectors/SelectorStandIns.h"

#include "platform/runtime/TypeBuilder.h"

#define SELECTOR_STAND_IN_PAGE(Namespace, Name) \
  PLATFORM_TYPE(Namespace::Name) { type.Base<Lumiva::BindableBase>(); }
SELECTOR_STAND_IN_PAGES(SELECTOR_STAND_IN_PAGE)
#undef SELECTOR_STAND_IN_PAGE
