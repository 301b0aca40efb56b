/*
 * Builds a geometry from another's path, transformed once at construction, and keeps the source
 * and the matrix for callers to read back.
 */
#include "platform/graphics/TransformedGeometry.h"

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/detail/PathData.h"

namespace Platform::Graphics {
namespace {

const Geometry& Checked(const std::shared_ptr<const Geometry>& source, const Matrix3x2& t) {
  if (!source) throw GraphicsException(ErrorCode::NullPointer, "Source geometry is null");
  if (!t.IsFinite()) throw GraphicsException(ErrorCode::InvalidArgument, "Transform is not finite");
  return *source;
}

}  // namespace

// The checks run inside the base initialiser, because the source is dereferenced there. Bases are
// initialised before members, so the pointer is moved into source_ only after that use.
TransformedGeometry::TransformedGeometry(std::shared_ptr<const Geometry> source,
                                         const Matrix3x2& transform)
    : Geometry(Checked(source, transform).Path().Transformed(transform)),
      source_(std::move(source)),
      transform_(transform) {}

std::shared_ptr<TransformedGeometry> TransformedGeometry::Create(
    std::shared_ptr<const Geometry> source, const Matrix3x2& transform) {
  return std::shared_ptr<TransformedGeometry>(new TransformedGeometry(std::move(source), transform));
}

}  // namespace Platform::Graphics
