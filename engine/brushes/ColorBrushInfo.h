#pragma once

#include "engine/core/AdjustInfo.h"

namespace Inkora {

// The colour brush's record has the layer adjustments' members, defaults and copying exactly;
// SourceImage is the picture it recolours.
using ColorBrushInfo = AdjustInfo;

}  // namespace Inkora
