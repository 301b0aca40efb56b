/*
 * Holds the single process-wide registration of the start screen's page maker; a later
 * registration replaces the earlier one, and null clears it.
 */
#include "editor/workspace/IChooserPages.h"

#include "platform/runtime/GlobalSlot.h"

namespace LumivaPro::Explorers {

namespace {
Platform::Runtime::GlobalSlot<std::shared_ptr<IChooserPages>> currentChooserPages;
}  // namespace

std::shared_ptr<IChooserPages> IChooserPages::Current() { return currentChooserPages.Get(); }

void IChooserPages::Current(std::shared_ptr<IChooserPages> pages) { currentChooserPages.Set(std::move(pages)); }

}  // namespace LumivaPro::Explorers
