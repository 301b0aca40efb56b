#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/brushes/RecordValue.h"
#include "engine/core/Closable.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"

namespace Inkora {

class Layer;
class XUImage;

// The image brush's parameters, shared by every image brush of one drawing sprite (one per
// stroke and one per undo or redo step), so the jitter table and the undo history outlive each
// stroke. Every setter, and every member that changes the record, bumps Version().
class ImageBrushInfo final : public Closable {
 public:
  // The four read positions into the jitter table.
  enum class Jitter { Angle = 0, Size = 1, Hue = 2, Scatter = 3 };
  static constexpr std::size_t TableSize = 2048;

  ImageBrushInfo() = default;

  INKORA_RECORD_VALUE(std::shared_ptr<XUImage>, SourceImage, sourceImage_)
  INKORA_RECORD_VALUE(std::shared_ptr<Layer>, ParentLayer, parentLayer_)
  INKORA_RECORD_VALUE(float, Angle, angle_)
  INKORA_RECORD_VALUE(float, KeepAngle, keepAngle_)
  INKORA_RECORD_VALUE(float, KeepSizeHeight, keepSizeHeight_)
  INKORA_RECORD_VALUE(float, KeepSizeWidth, keepSizeWidth_)
  INKORA_RECORD_VALUE(float, AngleJitter, angleJitter_)
  INKORA_RECORD_VALUE(float, Rotateangle, rotateAngle_)
  INKORA_RECORD_VALUE(float, Size, size_)
  INKORA_RECORD_VALUE(float, Opacity, opacity_)
  INKORA_RECORD_VALUE(float, Width, width_)
  INKORA_RECORD_VALUE(float, Height, height_)
  INKORA_RECORD_VALUE(float, Scatter, scatter_)
  INKORA_RECORD_VALUE(float, SizeJitter, sizeJitter_)
  INKORA_RECORD_VALUE(float, JitterSliderValueAngle, jitterSliderValueAngle_)
  INKORA_RECORD_VALUE(float, HueJitter, hueJitter_)
  INKORA_RECORD_VALUE(float, Squish, squish_)
  INKORA_RECORD_VALUE(float, Spacing, spacing_)
  INKORA_RECORD_VALUE(std::int32_t, BlendMode, blendMode_)
  INKORA_RECORD_VALUE(bool, IsDraw, isDraw_)
  INKORA_RECORD_VALUE(bool, Clear, clear_)
  INKORA_RECORD_VALUE(bool, IsGradient, isGradient_)
  INKORA_RECORD_VALUE(bool, AutoOrient, autoOrient_)
  INKORA_RECORD_VALUE(bool, NeedToBeColored, needToBeColored_)
  INKORA_RECORD_VALUE(std::int32_t, BrushMode, brushMode_)
  INKORA_RECORD_VALUE(float, BrushHardness, brushHardness_)
  INKORA_RECORD_VALUE(float, BrushWidth, brushWidth_)
  INKORA_RECORD_VALUE(std::int32_t, TextureCount, textureCount_)
  INKORA_RECORD_VALUE(bool, IsUndoOrRedo, isUndoOrRedo_)
  INKORA_RECORD_VALUE(bool, IsReleased, isReleased_)
  INKORA_RECORD_VALUE(Platform::Graphics::Color, BrushColor, brushColor_)
  INKORA_RECORD_VALUE(double, ScatterX, scatterX_)
  INKORA_RECORD_VALUE(double, ScatterY, scatterY_)
  INKORA_RECORD_VALUE(bool, isErased, isErased_)

  // Seeds the engine's C-runtime generator with 1 and refills the table from it: the same table
  // every time.
  void RandomValueForDrawing();
  // ScatterX and ScatterY from the next two scatter values, each × 0.5 × value.
  void ScatterValue(std::int32_t value);
  // Drops the redo branch once a new state has been appended after the state shown.
  void CheckStateBitmalList();
  // Releases every saved state; TextureCount stays.
  void ClearBitmaps();

  // For the image brush: the value at a read position, which then advances; a position outside
  // the table reads from the start.
  float NextValue(Jitter which);
  std::int32_t Position(Jitter which) const;
  void ResetPositions();
  // Before every stamp: all four positions back to 0 once any has passed the table's size.
  void WrapPositions();
  float TableValue(std::size_t index) const;
  const std::vector<std::shared_ptr<Platform::Graphics::Bitmap>>& History() const;
  void AppendState(std::shared_ptr<Platform::Graphics::Bitmap> state);

  std::uint64_t Version() const { return version_; }

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<XUImage> sourceImage_;
  std::shared_ptr<Layer> parentLayer_;
  float angle_ = 0, keepAngle_ = 0, keepSizeHeight_ = 0, keepSizeWidth_ = 0, angleJitter_ = 0, rotateAngle_ = 0;
  float size_ = 0, opacity_ = 0, width_ = 0, height_ = 0, scatter_ = 0, sizeJitter_ = 0;
  float jitterSliderValueAngle_ = 0, hueJitter_ = 0, squish_ = 0, spacing_ = 0;
  std::int32_t blendMode_ = 0;
  bool isDraw_ = false, clear_ = false, isGradient_ = false, autoOrient_ = false, needToBeColored_ = false;
  std::int32_t brushMode_ = 0;
  float brushHardness_ = 0, brushWidth_ = 0;
  std::int32_t textureCount_ = 0;
  bool isUndoOrRedo_ = false, isReleased_ = false;
  Platform::Graphics::Color brushColor_;
  double scatterX_ = 0, scatterY_ = 0;
  bool isErased_ = false;

  std::array<float, TableSize> table_{};
  std::array<std::int32_t, 4> positions_{};
  std::vector<std::shared_ptr<Platform::Graphics::Bitmap>> history_;
  std::uint64_t version_ = 1;
};

}  // namespace Inkora
