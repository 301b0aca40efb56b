#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/brushes/EffectBrushInfo.h"
#include "engine/brushes/PendingPicture.h"
#include "engine/core/Brush.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/CustomEffect.h"
#include "platform/graphics/DeviceContext.h"

namespace Inkora {

// Recolours the record's SourceImage through colour tables with the engine's LUT effect. Filter
// mode (DrawThumbnails false): the table is DecodedPng (64 × 4096 BGRA, 256 bytes a row); the
// layer's target is replaced by the result, which EffectImage receives as a new copy. Thumbnail
// mode: each table of the record's buffer list in turn gives a new image handed to drawLut with
// its index; the layer's target is left alone. Touches are ignored.
//
// A DecodedPng shorter than one table fails the draw with an argument error before anything
// changes; in thumbnail mode a short buffer is skipped. Work whose inputs did not change (the same
// picture bitmap and content version, the same table bytes) is not redone.
class LutBrush final : public Brush {
 public:
  static constexpr std::size_t TableBytes = 64 * 4096 * 4;

  explicit LutBrush(std::shared_ptr<EffectBrushInfo> info);

  // Loads SourceImage and makes the working bitmaps for it; false while it is still loading.
  bool CreateBitmap(const std::shared_ptr<DrawingContext>& context);
  // Runs the table or tables in the record's mode.
  void SetEffect(const std::shared_ptr<DrawingContext>& context);

  void DXDispose() override;
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

 protected:
  void Teardown() override;

 private:
  void LoadTable(std::span<const std::uint8_t> table);
  void RenderResult();

  std::shared_ptr<EffectBrushInfo> info_;
  PendingPicture picture_;
  std::shared_ptr<Platform::Graphics::DeviceContext> device_;
  std::shared_ptr<Platform::Graphics::Bitmap> input_, lutTexture_, result_;
  std::shared_ptr<Platform::Graphics::CustomEffect> effect_;
  // What the result and the table texture hold, so that unchanged inputs are not loaded or
  // rendered again.
  std::vector<std::uint8_t> loadedTable_;
  const Platform::Graphics::Bitmap* resultInput_ = nullptr;
  std::uint64_t resultInputVersion_ = 0, resultTableVersion_ = 0;
};

}  // namespace Inkora
