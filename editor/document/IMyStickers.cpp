/*
 * Holds the registered stickers in one slot shared by the whole process; setting replaces the
 * previous ones, and null leaves none registered.
 */
#include "editor/document/IMyStickers.h"

#include "platform/runtime/GlobalSlot.h"

namespace LumivaPro::Editor {

namespace {
Platform::Runtime::GlobalSlot<std::shared_ptr<IMyStickers>> current;
}  // namespace

std::shared_ptr<IMyStickers> IMyStickers::Current() { return current.Get(); }

void IMyStickers::Current(std::shared_ptr<IMyStickers> stickers) { current.Set(std::move(stickers)); }

}  // namespace LumivaPro::Editor
