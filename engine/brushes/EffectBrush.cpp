/*
 * Runs an effect graph over a picture and paints the answer into the layer. Draw calls
 * CreateBitmap, which fetches the picture and decides whether the record's session still fits it,
 * then SetEffect, which makes a session if needed, runs it and fills the output bitmap. SetEffect
 * depends on the size, output and readback that CreateBitmap leaves behind. The finished picture
 * is also published through the record.
 */
#include "engine/brushes/EffectBrush.h"

#include <cmath>

#include "engine/core/DrawingContext.h"
#include "engine/core/EngineException.h"
#include "engine/corvane/ImageWrappers.h"
#include "engine/corvane/SessionWrapper.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

namespace {

// A failing graphics call as the engine's exception with the Part's message.
template <class Action>
void Raising(const char* message, Action&& action) {
  // Keeps the platform's error code but replaces its text; exceptions of other types pass through
  // unchanged.
  try {
    action();
  } catch (const GraphicsException& e) {
    throw EngineException(e.Code(), message);
  }
}

}  // namespace

EffectBrush::EffectBrush(std::shared_ptr<EffectBrushInfo> info) : info_(std::move(info)) {
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

bool EffectBrush::CreateBitmap(const std::shared_ptr<DrawingContext>& context) {
  ThrowIfDisposed();
  const std::shared_ptr<Bitmap> source = picture_.Get(info_->SourceImage(), context, *this);
  if (!source) return false;
  const SizeU size = source->PixelSize();
  const float dpiX = source->DpiX(), dpiY = source->DpiY();
  width_ = static_cast<float>(size.width);
  height_ = static_cast<float>(size.height);
  // Made anew at the picture's own size and DPI on every call, so no result of an earlier run
  // remains in it.
  output_ = Bitmap::Create(size, {PixelFormat::Bgra8Premultiplied, dpiX, dpiY, BitmapOptions::Target});
  // The session keeps the picture it was made with; another picture, or that one changed, needs a
  // session of its own, else the effect would show the old picture at the new size.
  EffectBrushInfo::State& state = info_->Internal();
  // The record holds the picture weakly: one that has been destroyed locks to null and counts as
  // different. The content version catches edits made in place to the same bitmap.
  if (state.session &&
      (state.sessionPicture.lock() != source || state.sessionPictureVersion != source->ContentVersion())) {
    state.session.reset();
    state.argbImage.reset();
  }
  // The picture is read back only when a session is to be made from it.
  readback_.reset();
  if (!state.session) {
    // Noted before the copy is made. Should the copy fail, the session is still null, so the next
    // call tries again.
    state.sessionPicture = source;
    state.sessionPictureVersion = source->ContentVersion();
    Raising("Bitmap creation failed", [&] {
      readback_ = Bitmap::Create(size, {PixelFormat::Bgra8Premultiplied, dpiX, dpiY,
                                        BitmapOptions::CpuRead | BitmapOptions::CannotDraw});
    });
    Raising("Could not copy from memory", [&] { readback_->CopyFromBitmap({0, 0}, *source); });
  }
  created_ = true;
  return true;
}

void EffectBrush::SetEffect() {
  ThrowIfDisposed();
  // Without a successful CreateBitmap since the last DXDispose there is no output to fill.
  if (!created_) return;
  const auto width = static_cast<std::int32_t>(width_), height = static_cast<std::int32_t>(height_);
  EffectBrushInfo::State& state = info_->Internal();
  if (!state.session) {
    // CreateBitmap makes no readback when it finds a session. If that session has left the record
    // since, there are no pixels to make another from.
    if (!readback_) return;
    MappedRect mapped;
    Raising("Bitmap mapping failed", [&] { mapped = readback_->Map(); });
    // The wrapper keeps its own copy of the rows, taken while they are mapped.
    std::shared_ptr<Corvane::ImageWrapperARGB> image;
    try {
      // The pitch may exceed width × 4: with a pitch of 512 and 50 rows the span covers 25600
      // bytes, row padding included.
      image = std::make_shared<Corvane::ImageWrapperARGB>(
          width, height, static_cast<std::int32_t>(mapped.pitch),
          std::span<const std::uint8_t>(mapped.bits, std::size_t(mapped.pitch) * std::size_t(height)));
    } catch (...) {
      // The readback must not stay mapped when the wrapper cannot be made.
      readback_->Unmap();
      throw;
    }
    Raising("Bitmap unmapping failed", [&] { readback_->Unmap(); });
    auto session = std::make_shared<Corvane::SessionWrapper>();
    const std::string graph = state.graphText.value_or(std::string());
    session->LoadGraph(graph, Corvane::SessionWrapper::Utf16Length(graph));
    session->SetImage("source", *image);
    // Stored only once the graph and image are loaded, so a failure above leaves no half-made
    // session for later runs to reuse.
    state.argbImage = std::move(image);
    state.session = std::move(session);
  }
  // Parameters are set on every run, so changed values reach a reused session too. A node's text
  // wins over its number, and numbers are cut toward zero: 2.9 gives 2 and -2.9 gives -2.
  for (const auto& node : info_->ParametersList()) {
    if (!node) continue;
    if (!node->valuestring().empty())
      state.session->SetKernel(node->nodeName(), std::string_view(node->valuestring()));
    else
      state.session->SetKernel(node->nodeName(), static_cast<std::int32_t>(std::trunc(node->valuenum())));
  }
  state.session->run("destination", false);
  const std::vector<std::uint8_t> answer = state.session->GetImage("destination");
  // A 100 × 50 picture needs exactly 20000 bytes; the copy below reads rows of width × 4 bytes
  // with no padding.
  if (answer.size() != std::size_t(width) * std::size_t(height) * 4)
    throw Platform::Runtime::InvalidOperationException("The effect's answer is not width × height × 4 bytes.");
  output_->CopyFromMemory(RectU{0, 0, std::uint32_t(width), std::uint32_t(height)}, answer, std::uint32_t(width) * 4);
}

void EffectBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  // While the picture is loading this call paints nothing and does not call completion.
  if (!CreateBitmap(context)) return;
  SetEffect();
  DeviceContext& device = context->Device();
  device.BeginDraw();
  device.Clear(ColorF{0, 0, 0, 0});
  device.DrawImage(*output_);
  device.EndDraw();
  // A new image for each draw, so one handed out by an earlier draw is not overwritten.
  auto image = std::make_shared<XUImage>();
  info_->EffectImage(image);
  image->CreateBitmapFor(context, *output_);
  if (completion) completion();
}

void EffectBrush::DXDispose() {
  output_.reset();
  readback_.reset();
  created_ = false;
}

// Drops only this brush's reference to the record, which others may share; it is not disposed
// here.
void EffectBrush::Teardown() {
  DXDispose();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
