/*
 * Renders an SVG drawing into a bitmap of the layer's texture size, draws it on the context and
 * hands it out as an image. SetElements has to run first: it parses the document, makes sketch_
 * and the painter_ that targets it, and recolours the drawing. Each Draw then rebuilds the clip
 * elements inside the document from the record, renders and publishes. drawing_, clipPath_ and
 * background_ point into document_, so they are replaced or dropped together with it.
 */
#include "engine/brushes/SketchBrush.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

namespace {

// The clip path's id and both references to it are built from this one name, so they cannot drift
// apart.
constexpr const char* ClipId = "clipPath1";

// The alpha byte is ignored: sketch colours are opaque.
ColorF Opaque(Color c) { return {c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, 1}; }

// Draw divides by these sides, so zero, negative, infinite and NaN values are all refused.
bool Usable(float side) { return std::isfinite(side) && side > 0; }

BitmapProperties SketchBitmapProperties() { return {PixelFormat::Bgra8Premultiplied, 96, 96, BitmapOptions::Target}; }

}  // namespace

SketchBrush::SketchBrush(std::shared_ptr<SketchBrushInfo> info) : info_(std::move(info)) {
  // Tests the member, because the parameter has already been moved from.
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

void SketchBrush::SetElements(const std::shared_ptr<DrawingContext>& drawingContext) {
  ThrowIfDisposed();
  const auto layer = Parent();
  if (!layer) throw Platform::Runtime::InvalidOperationException("The sketch brush is on no layer");
  const auto stream = info_->stream();
  if (!stream) throw Platform::Runtime::ArgumentNullException("stream");
  stream->Seek(0);
  // Parsed into a local first: if parsing throws, the earlier document, bitmap and painter are
  // still in place.
  auto document = SvgDocument::Parse(stream->ReadToEndAsText(), {500, 500});
  sketch_ = Bitmap::Create(Bitmap::WholePixels({layer->TexturePixelWidth(), layer->TexturePixelHeight()}),
                           SketchBitmapProperties());
  painter_ = drawingContext->CreateDeviceContext(sketch_);
  // At 96 DPI one unit is one pixel, so the matrix in Draw can be given in texture pixels.
  painter_->SetDpi(96, 96);
  document_ = std::move(document);
  // These elements belonged to the previous document, so they are dropped without being removed
  // from the new root.
  clipPath_.reset();
  background_.reset();
  const auto& root = document_->Root();
  // A missing size becomes 0, which makes Draw complete without drawing.
  sketchHeight_ = root->GetFloat("height").value_or(0);
  sketchWidth_ = root->GetFloat("width").value_or(0);
  info_->SvgHeight(sketchHeight_);
  info_->SvgWidth(sketchWidth_);
  drawing_ = root->FirstChild();
  if (!drawing_) return;
  drawing_->SetColor("fill", Opaque(info_->colorFill()));
  drawing_->SetColor("stroke", Opaque(info_->colorStroke()));
  drawing_->SetFloat("stroke-width", info_->strokeWidth());
}

void SketchBrush::RemoveClip() {
  const auto& root = document_->Root();
  // The parent is checked so that only an actual child of the root is removed.
  if (clipPath_ && clipPath_->Parent() == root) root->RemoveChild(clipPath_);
  if (background_ && background_->Parent() == root) root->RemoveChild(background_);
  clipPath_.reset();
  background_.reset();
  if (drawing_) drawing_->RemoveAttribute("clip-path");
}

void SketchBrush::UpdateClip(float textureWidth, float textureHeight) {
  RemoveClip();
  if (!info_->isPolygon() || !drawing_) return;
  const auto& root = document_->Root();
  clipPath_ = root->CreateChild("clipPath");
  clipPath_->SetString("id", ClipId);
  drawing_->SetString("clip-path", std::string("url(#") + ClipId + ")");
  // Polygon points are fractions or multiples of the larger side. For a sketch of 200 × 100 the
  // scale is 200, and the point (1, 0.5) becomes (200, 100).
  const double scale = std::max(info_->SvgWidth(), info_->SvgHeight());
  const auto count = static_cast<std::size_t>(
      std::clamp<std::int32_t>(info_->countPolygons(), 0, static_cast<std::int32_t>(SketchBrushInfo::PolygonCount)));
  for (std::size_t i = 0; i < count; ++i) {
    // Starts with one point so that a polygon with no set points still has a list that is not
    // empty. The first set point overwrites it, the later ones are appended.
    std::vector<PointF> points{{0, 0}};
    std::size_t next = 0;
    for (const PointF& p : info_->PolygonAt(i)) {
      if (p.x == 0 && p.y == 0) continue;  // unset
      const PointF scaled{static_cast<float>(p.x * scale), static_cast<float>(p.y * scale)};
      if (next < points.size()) {
        points[next] = scaled;
      } else {
        points.push_back(scaled);
      }
      ++next;
    }
    clipPath_->CreateChild("polygon")->SetPoints("points", points);
  }
  background_ = root->CreateChild("rect");
  background_->SetColor("fill", Opaque(info_->colorContext()));
  background_->SetFloat("width", textureWidth * 100);
  background_->SetFloat("height", textureHeight * 100);
  // The clip is read in the coordinates of the element that uses it. With the drawing's own
  // transform, the polygons cut the background in the same place as the drawing.
  if (const auto transform = drawing_->GetMatrix("transform")) background_->SetMatrix("transform", *transform);
  // SVG paints in document order, so the background has to stand before the drawing to lie under
  // it.
  root->InsertChildBefore(background_, drawing_);
  background_->SetString("clip-path", std::string("url(#") + ClipId + ")");
}

void SketchBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  const auto layer = Parent();
  if (!document_ || !sketch_ || !layer || !Usable(sketchWidth_) || !Usable(sketchHeight_)) {
    completion();
    return;
  }
  const float tw = layer->TexturePixelWidth(), th = layer->TexturePixelHeight();
  Matrix3x2 place;
  // Each axis is scaled on its own, so the sketch fills the texture without keeping its
  // proportions. The shift is a percentage of the texture: with a sketch 500 wide, a texture 1000
  // wide and translationX 10, m11 is 2 and m31 is 100 pixels.
  place.m11 = tw / sketchWidth_;
  place.m22 = th / sketchHeight_;
  if (info_->translationX() != 0) place.m31 = info_->translationX() * tw / 100;
  if (info_->translationY() != 0) place.m32 = info_->translationY() * th / 100;
  UpdateClip(tw, th);

  painter_->Transform(place);
  painter_->BeginDraw();
  painter_->Clear(info_->isFillContext() ? std::optional<ColorF>(Opaque(info_->colorContext())) : std::nullopt);
  document_->Draw(*painter_);
  painter_->EndDraw();

  auto& device = context->Device();
  device.BeginDraw();
  device.DrawBitmap(*sketch_);
  device.EndDraw();

  auto image = std::make_shared<XUImage>();
  // Every draw publishes a new image object instead of refilling the one published before.
  info_->SketchImage(image);
  if (context->Dpi() == sketch_->DpiX() && context->Dpi() == sketch_->DpiY()) {
    // The image takes the drawn sketch as it is, and the next draw paints a buffer of its own:
    // its Clear writes every pixel, so the buffer's old contents never show.
    auto drawn = std::exchange(sketch_, Bitmap::CreateForOverwrite(sketch_->PixelSize(), SketchBitmapProperties()));
    // The painter has to follow the new buffer, or the next draw would paint into the bitmap just
    // given to the image.
    painter_->Target(sketch_);
    image->SetSource(context, std::move(drawn));
  } else {
    image->CreateBitmapFor(context, *sketch_);
  }
  completion();
}

void SketchBrush::Teardown() {
  painter_.reset();
  sketch_.reset();
  drawing_.reset();
  clipPath_.reset();
  background_.reset();
  document_.reset();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
