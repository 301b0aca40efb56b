/*
 * Reads an SVG stream into a document, scales its declared size by ten, and paints the result
 * through the context's device. SetUpBrush fills the held document and publishes the size through
 * the info; Draw paints whatever the last successful set-up left.
 */
#include "engine/brushes/ConvertSvgBrush.h"

#include <cmath>
#include <string>

#include "engine/brushes/SvgStream.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/EngineException.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

ConvertSvgBrush::ConvertSvgBrush(std::shared_ptr<ConvertSvgBrushInfo> info) : info_(std::move(info)) {
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

void ConvertSvgBrush::SetUpBrush(const std::shared_ptr<DrawingContext>&) {
  ThrowIfDisposed();
  auto document = ReadSvgDocument(info_->stream());
  const auto& root = document->Root();
  // Without a plain-number height the held one serves: 0 before the first set-up, the previous
  // document's afterwards.
  const float height = root->GetFloat("height").value_or(height_);
  const float width = root->GetFloat("width").value_or(width_);
  // A hostile file must not make the application allocate an absurd picture.
  const auto fits = [](float side) { return std::isfinite(side) && side >= 0 && side * 10 <= LargestSide; };
  // A declared side of 1638 passes, as it becomes 16380; 1639 would become 16390 and is refused,
  // as are NaN, infinities and negatives.
  if (!fits(height) || !fits(width)) {
    throw EngineException(ErrorCode::MaximumSizeExceeded,
                          "The SVG document declares " + std::to_string(width) + " x " + std::to_string(height) +
                              ": ten times that is no picture size");
  }
  // Held state is replaced only from here on, so a throw above leaves the previous document
  // drawable.
  document_ = std::move(document);
  root_ = root;
  height_ = height;
  width_ = width;
  info_->img_Height(height_ * 10);
  info_->img_Width(width_ * 10);
  root_->SetFloat("height", info_->img_Height());
  root_->SetFloat("width", info_->img_Width());
}

void ConvertSvgBrush::End() { ThrowIfDisposed(); }

void ConvertSvgBrush::DXDispose() { ThrowIfDisposed(); }

void ConvertSvgBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  // Checked before BeginDraw, so an empty completion fails with the layer untouched.
  if (!completion) throw std::bad_function_call();
  if (document_) {
    auto& device = context->Device();
    device.BeginDraw();
    try {
      document_->Draw(device);
    } catch (const GraphicsException& e) {
      // Closes the BeginDraw above before the error leaves; completion is not called then.
      device.EndDraw();
      throw EngineException(e.Code(), e.what());
    }
    device.EndDraw();
  }
  completion();
}

void ConvertSvgBrush::Teardown() {
  root_.reset();
  document_.reset();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
