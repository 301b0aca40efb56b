/*
 * Keeps a gradient's stops and transform elements, and moves the version on at each change so that
 * ContentVersion can show it.
 */
#include "engine/brushes/SVGGradient.h"

#include <cmath>

#include "platform/runtime/Exceptions.h"

namespace Inkora {

void SVGGradient::SetAt(float offset, std::int32_t color) {
  ThrowIfDisposed();
  // A NaN key would break the ordering of the stops.
  if (!std::isfinite(offset)) {
    throw Platform::Runtime::ArgumentOutOfRangeException("offset", "A gradient stop's offset must be a finite number");
  }
  stops_[offset] = color;
  ++version_;
}

void SVGGradient::AddTransfMatrixElement(float element) {
  ThrowIfDisposed();
  // Elements carry no index, so they must be added in the order a to f.
  transform_.push_back(element);
  ++version_;
}

const std::map<float, std::int32_t>& SVGGradient::Stops() const {
  ThrowIfDisposed();
  return stops_;
}

const std::vector<float>& SVGGradient::TransformElements() const {
  ThrowIfDisposed();
  return transform_;
}

}  // namespace Inkora
