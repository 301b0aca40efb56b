/*
 * Reads a shape from an SVG document, fills it into a mask and cuts the layer's texture by that
 * mask. The first Draw runs SetUp, which wires a pipeline to a shape record and a mask record;
 * each Draw then refreshes the shape record and runs the pipeline. The geometry function shares
 * that record, so it reads the values of the current draw.
 */
#include "engine/brushes/SVGEraserBrush.h"

#include <cmath>
#include <optional>

#include "engine/brushes/SvgStream.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/TransformedGeometry.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

namespace {

std::optional<float> UsableSide(const SvgElement& root, std::string_view name) {
  const auto side = root.GetFloat(name);
  // The side later divides the shape's size, so zero, negative and non-finite values are refused
  // here.
  if (!side || !std::isfinite(*side) || !(*side > 0)) return std::nullopt;
  return side;
}

std::shared_ptr<Geometry> Nothing() {
  auto path = PathGeometry::Create();
  // Opening and closing the sink at once gives a valid geometry without figures.
  path->Open()->Close();
  return path;
}

}  // namespace

DrawingBase::GeometryFunction SvgDocumentGeometry(std::shared_ptr<SVGInfo> shape) {
  return [shape](DrawingContext&) -> std::shared_ptr<Geometry> {
    const auto document = ReadSvgDocument(shape->stream);
    const auto& root = document->Root();
    const auto height = UsableSide(*root, "height");
    const auto width = UsableSide(*root, "width");
    if (!height || !width) return Nothing();
    // Scaling comes before moving: a root 50 wide shown at 200 scales by 4, so x = 10 with a
    // translation of 5 lands at 45.
    const Matrix3x2 placement = Matrix3x2::Scale(shape->shapeWidth / *width, shape->shapeHeight / *height) *
                                Matrix3x2::Translation(shape->translationX, shape->translationY);
    // Finite sides can still give an infinite quotient, or the shape's own size or position may
    // not be finite.
    if (!placement.IsFinite()) return Nothing();
    auto element = root->FirstChild();
    if (!element) return Nothing();
    // Only one level is entered, and only first children are looked at; later siblings are not
    // drawn.
    if (auto child = element->FirstChild()) element = std::move(child);
    const auto data = element->GetPathData("d");
    if (!data || data->IsEmpty()) return Nothing();
    return TransformedGeometry::Create(data->CreatePathGeometry(FillMode::Winding), placement);
  };
}

SVGEraserBrush::SVGEraserBrush(std::shared_ptr<SVGEraseBrushInfo> info) : info_(std::move(info)) {
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

bool SVGEraserBrush::SetUp(const std::shared_ptr<DrawingContext>& context) {
  const auto layer = info_->ParentLayer();
  if (!layer) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  const auto texture = pending_.Get(layer->GetTexture(), context, Parent() ? Parent() : layer);
  // Nothing has been made yet at this point, so a later Draw can start the set-up from the
  // beginning.
  if (!texture) return false;
  pipeline_ = std::make_shared<DrawingBase>();
  maskRecord_ = std::make_shared<EraseInfo>();
  shape_ = std::make_shared<SVGInfo>();
  maskRecord_->deviceContext = context->CreateDeviceContext();
  contextMade_ = true;
  maskRecord_->opacity = 1;
  mask_.Prepare(SoftMask::OfLayer(*layer, *texture));
  maskRecord_->maskBitmap = mask_.Mask();
  texture_ = texture;
  pipeline_->Geometry(SvgDocumentGeometry(shape_));
  pipeline_->Render(FillIntoMask(maskRecord_));
  // Set last, so a step that throws leaves the flag false and the next Draw runs the whole set-up
  // again.
  setUp_ = true;
  return true;
}

void SVGEraserBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  // When the texture is not there yet, this call returns without running the completion.
  if (!setUp_ && !SetUp(context)) return;
  // The record is filled in place; putting a new object in shape_ would leave the pipeline's
  // function reading the old one.
  shape_->stream = info_->Stream();
  shape_->shapeWidth = info_->ShapeWidth();
  shape_->shapeHeight = info_->ShapeHeight();
  shape_->translationX = info_->TranslationX();
  shape_->translationY = info_->TranslationY();
  CutFilledShape(*pipeline_, *context, mask_, texture_);
  completion();
}

void SVGEraserBrush::Teardown() {
  mask_.Release();
  texture_.reset();
  shape_.reset();
  maskRecord_.reset();
  info_.reset();
  pipeline_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
