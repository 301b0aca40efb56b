/*
 * Draws a record's laid-out text into the context's device: the record supplies the layout, the
 * brushes and the glyph cache, a CustomTextRenderer paints them, and the completion is called at
 * the end. The record's CreateResources must have run before a draw shows text. The one brush made
 * during a draw is an image fill whose bitmap was not loaded when CreateResources ran.
 */
#include "engine/brushes/TextBrush.h"

#include "engine/brushes/CustomTextRenderer.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/EngineException.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

// The check reads info_ because the parameter has already been moved from.
TextBrush::TextBrush(std::shared_ptr<TextBrushInfo> info) : info_(std::move(info)) {
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

void TextBrush::DXDispose() {
  ThrowIfDisposed();
  info_.reset();
}

void TextBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (!info_ || info_->IsDisposed() || !info_->Layout()) {
    completion();
    return;
  }
  TextBrushInfo& info = *info_;
  if (info.IsImageFill() && !info.FillBrush()) {
    if (!info.FillImage()) throw Platform::Runtime::NullReferenceException("Bitmap was null");
    const auto picture = fillImage_.Get(info.FillImage(), context, *this);
    if (!picture) return;
    info.MakeImageFillBrush(context, picture);
  }
  if (!info.FillBrush() || !info.OutlineBrush()) {
    // The last CreateResources failed part way: there is nothing whole to draw.
    completion();
    return;
  }
  auto& device = context->Device();
  const Platform::Graphics::Brush* background = info.BackgroundBrush() && info.BackgroundBrush()->Opacity() > 0
                                ? info.BackgroundBrush().get()
                                : nullptr;  // a box at opacity 0 changes no pixel
  CustomTextRenderer renderer(device, *info.OutlineBrush(), background, *info.FillBrush(), info.StrokeWidth(),
                              info.Glyphs());
  try {
    device.BeginDraw();
    device.Clear(ColorF{0, 0, 0, 0});
    info.Layout()->Draw(renderer, {0, 0});
    device.EndDraw();
  } catch (const GraphicsException& e) {
    // Ends a drawing that failed half way, so the device is not left between BeginDraw and
    // EndDraw. A second failure here is dropped, and the first one is reported.
    if (device.IsDrawing()) {
      try {
        device.EndDraw();
      } catch (const GraphicsException&) {
      }
    }
    throw EngineException(e.Code(), e.what());
  }
  // Recorded only after a successful draw: the next CreateResources then keeps the format while
  // the font path stays the same.
  info.LastFont(info.Font());
  completion();
}

void TextBrush::Teardown() {
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
