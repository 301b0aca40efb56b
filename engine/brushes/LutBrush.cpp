/*
 * Runs a picture through a colour table on the GPU and hands out the result as new images. Draw
 * checks the table, CreateBitmap readies the source, table texture, result bitmap and effect, and
 * SetEffect then loads a table and renders, once or per thumbnail. The working bitmaps are kept
 * between draws, with a note of what they hold, so LoadTable and RenderResult can skip repeated
 * work.
 */
#include "engine/brushes/LutBrush.h"

#include <algorithm>
#include <cstring>

#include "engine/core/DrawingContext.h"
#include "engine/core/LutEffect.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

LutBrush::LutBrush(std::shared_ptr<EffectBrushInfo> info) : info_(std::move(info)) {
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

bool LutBrush::CreateBitmap(const std::shared_ptr<DrawingContext>& context) {
  ThrowIfDisposed();
  const std::shared_ptr<Bitmap> source = picture_.Get(info_->SourceImage(), context, *this);
  if (!source) return false;
  if (!device_) device_ = context->CreateDeviceContext();
  const SizeU size = source->PixelSize();
  const BitmapProperties properties{PixelFormat::Bgra8Premultiplied, source->DpiX(), source->DpiY(), BitmapOptions::Target};
  // The result must match the source in pixels and DPI. A new bitmap is blank, so clearing
  // resultInput_ forces RenderResult to fill it.
  if (!result_ || result_->PixelSize() != size || result_->DpiX() != source->DpiX() || result_->DpiY() != source->DpiY()) {
    result_ = Bitmap::Create(size, properties);
    resultInput_ = nullptr;
  }
  if (!lutTexture_) {
    lutTexture_ = Bitmap::Create({64, 4096}, BitmapProperties{PixelFormat::Bgra8Premultiplied, 96, 96, BitmapOptions::Target});
    // The new texture holds no table yet; an emptied copy makes the next LoadTable upload even the
    // same bytes.
    loadedTable_.clear();
    resultTableVersion_ = 0;
  }
  if (!effect_) {
    effect_ = CustomEffect::Create(LutEffect::Definition());
    effect_->SetInput(1, lutTexture_);
  }
  // The effect reads the picture itself: a copy would hold the same pixels.
  if (input_ != source) {
    effect_->SetInput(0, source);
    input_ = source;
  }
  return true;
}

// The table must hold at least TableBytes, which both callers check first; bytes beyond that are
// ignored. A row is 64 pixels of 4 bytes, hence the pitch of 256. Skipping an equal table also
// leaves the texture's content version alone, which lets RenderResult skip its pass.
void LutBrush::LoadTable(std::span<const std::uint8_t> table) {
  if (loadedTable_.size() == TableBytes && std::equal(loadedTable_.begin(), loadedTable_.end(), table.begin())) return;
  lutTexture_->CopyFromMemory(RectU{0, 0, 64, 4096}, table.first(TableBytes), 256);
  loadedTable_.assign(table.begin(), table.begin() + TableBytes);
}

// The effect's output into the result bitmap, unless it already holds it.
void LutBrush::RenderResult() {
  if (resultInput_ == input_.get() && resultInputVersion_ == input_->ContentVersion() &&
      resultTableVersion_ == lutTexture_->ContentVersion())
    return;
  device_->Target(result_);
  device_->BeginDraw();
  device_->Clear(ColorF{0, 0, 0, 0});
  device_->DrawImage(*effect_);
  device_->EndDraw();
  // Noted only after EndDraw, so a pass that throws is not taken for a finished one.
  resultInput_ = input_.get();
  resultInputVersion_ = input_->ContentVersion();
  resultTableVersion_ = lutTexture_->ContentVersion();
}

void LutBrush::SetEffect(const std::shared_ptr<DrawingContext>& context) {
  ThrowIfDisposed();
  // Without an earlier successful CreateBitmap there is nothing to run.
  if (!effect_) return;
  if (!info_->DrawThumbnails()) {
    const auto& table = info_->DecodedPng();
    if (!table || table->size() < TableBytes)
      throw Platform::Runtime::ArgumentException("The colour table holds fewer than 1,048,576 bytes.", "DecodedPng");
    LoadTable(*table);
    RenderResult();
    DeviceContext& device = context->Device();
    device.BeginDraw();
    device.Clear(ColorF{0, 0, 0, 0});
    device.DrawImage(*result_);
    device.EndDraw();
    // The image gets its own bitmap because result_ is overwritten by later runs.
    auto image = std::make_shared<XUImage>();
    image->CreateBitmapFor(context, *result_);
    info_->EffectImage(image);
    return;
  }
  const auto buffers = info_->Internal().pngBuffers;
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    // Skipped buffers still use up their index: if buffer 1 of three is short, drawLut gets 0 and
    // 2.
    if (buffers[i]->IsDisposed() || buffers[i]->Bytes().size() < TableBytes) continue;
    LoadTable(buffers[i]->Bytes());
    RenderResult();
    auto image = std::make_shared<XUImage>();
    image->CreateBitmapFor(context, *result_);
    info_->EffectImage(image);
    if (const DrawLut& drawLut = info_->drawLut()) drawLut(static_cast<std::int32_t>(i), image);
  }
}

void LutBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!info_->DrawThumbnails()) {
    // Refused before anything is loaded, copied or drawn.
    const auto& table = info_->DecodedPng();
    if (!table || table->size() < TableBytes)
      throw Platform::Runtime::ArgumentException("The colour table holds fewer than 1,048,576 bytes.", "DecodedPng");
  }
  if (!CreateBitmap(context)) return;
  SetEffect(context);
  if (completion) completion();
}

void LutBrush::DXDispose() {
  if (device_) device_->Target(nullptr);
  device_.reset();
  input_.reset();
  lutTexture_.reset();
  result_.reset();
  effect_.reset();
  // A raw pointer must not outlive its bitmap here, since a later bitmap could get the same
  // address and pass for already rendered. The record stays, so a later draw can rebuild
  // everything.
  resultInput_ = nullptr;
  loadedTable_.clear();
  resultInputVersion_ = resultTableVersion_ = 0;
}

void LutBrush::Teardown() {
  DXDispose();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
