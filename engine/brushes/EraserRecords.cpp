/*
 * Lets go of an eraser record's undo and redo entries, pictures, layer link and stream when it is
 * torn down.
 */
#include "engine/brushes/EraserRecords.h"

#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"

namespace Inkora {

void SimpleInfo::Teardown() {
  ClearLists();
  maskImage_.reset();
  parentLayer_.reset();
  brushImage_.reset();
  stream_.reset();
}

void EraseBrushInfo::Teardown() {
  ClearLists();
  stream_.reset();
  brushImage_.reset();
  parentLayer_.reset();
  maskImage_.reset();
}

}  // namespace Inkora
