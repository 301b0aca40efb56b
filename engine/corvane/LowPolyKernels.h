#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/corvane/KernelRegistry.h"

namespace Corvane {

// The kernels of the low-poly graph, always registered: "source", "size", "sobel",
// "vertexGenerator", "triangulation", "trinagles", "medianColorCalculation", "medianColor".
std::vector<std::pair<std::string, KernelDefinition>> LowPolyKernels();

}  // namespace Corvane
