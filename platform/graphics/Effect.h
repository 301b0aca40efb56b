#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ColorMatrix.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PixelRegion.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics {

// A node of an effect graph: inputs (bitmaps or other effects' outputs) and properties. Its
// output is an image computed only when drawn, and only over the part that is needed: bounds
// first, from the inputs' bounds, then pixels, from the inputs' pixels over the rectangles the
// effect asks of them. The output is kept until a property, an input, or the pixels of an input
// change, so that drawing an unchanged graph again computes nothing. An effect at its neutral
// setting passes its input on untouched, and a run of colour-matrix effects is applied as one
// matrix. Sizes and offsets are in DIPs; pixels follow the DPI the output is drawn at.
// One thread at a time; the pixel work itself is spread over RenderThreads.
class Effect : public Image {
 public:
  ~Effect() override;
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  std::size_t InputCount() const { return inputs_.size(); }
  // Fails with InvalidArgument for an index at or past InputCount().
  const std::shared_ptr<Image>& Input(std::size_t index) const;
  // None is a transparent, empty input. Fails with InvalidArgument for an index at or past
  // InputCount(), or when the image already depends on this effect (a graph has no cycles).
  void SetInput(std::size_t index, std::shared_ptr<Image> image);

  // Whether the output is kept between draws; on by default.
  bool CachesOutput() const { return caches_; }
  void CachesOutput(bool value);
  // Whether an output computed for another effect is kept the first time as well; on by default.
  // Off, it is kept from the second time on (a drawn output always is): a chain computed once
  // over a whole picture then runs in a few reused buffers instead of holding one per node, and
  // only the nodes asked again keep theirs, over what they were asked for.
  bool CachesFirstOutput() const { return cachesFirst_; }
  void CachesFirstOutput(bool value) { cachesFirst_ = value; }

  std::uint64_t ContentVersion() const override;
  RectF Bounds(float dpiX, float dpiY) const override;
  ImagePixels Realize(const RectF& area, float dpiX, float dpiY) const override;

  // The same in pixels of the drawing at `scale`: where the output can be visible, and the
  // output over at least `rect` ∩ those bounds.
  RectI OutputBounds(const EffectScale& scale) const;
  PixelRegion Evaluate(const RectI& rect, const EffectScale& scale) const;

  // What an effect reads of any image: its bounds and its pixels over `rect`, in pixels at
  // `scale`. Bitmaps of the right DPI are read in place; others are converted.
  static RectI BoundsOf(const Image* image, const EffectScale& scale);
  static PixelRegion PixelsOf(const Image* image, const RectI& rect, const EffectScale& scale);

  // The part of the output (pixels at `scale`) that may differ from what it was at content
  // version `version`; none when that cannot be told, and then all of it may. A cached output
  // is redone only there.
  std::optional<RectI> ChangedSince(std::uint64_t version, const EffectScale& scale) const;
  static std::optional<RectI> ChangesOf(const Image* image, std::uint64_t version, const EffectScale& scale);
  // What drawing `image` shows as it is: followed through effects at their neutral setting to the
  // input they pass on (null for an unset one); `image` itself when it is no such effect.
  static const Image* PassedOn(const Image* image);

 protected:
  explicit Effect(std::size_t inputCount);
  void SetInputCount(std::size_t count);
  // Call when a property changes what the output looks like.
  void Changed();
  template <class T>
  void Update(T& field, const T& value) {
    if (!(field == value)) {
      field = value;
      Changed();
    }
  }

  // The output's bounds from the inputs' bounds (empty for an unset input); input 0's by default.
  virtual RectI OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const;
  // The part of input `index` needed for `output`; the same rectangle by default.
  virtual RectI InputRect(std::size_t index, const RectI& output, const RectI& inputBounds,
                          const EffectScale& scale) const;
  // True when the output is input 0 exactly, bounds included.
  virtual bool IsNeutral() const { return false; }
  // When the output is input 0 moved by whole pixels: the move. Its pixels are then shared.
  virtual std::optional<PointI> AsTranslation(const EffectScale&) const { return std::nullopt; }
  // Where pixels of input `index` changed over `changed` change the output, with the properties
  // as they are now; none when that cannot be told. A colour matrix keeps the region; every
  // other effect says how it maps it, or its output counts as changed everywhere. An input whose
  // bounds moved reports a change over its old and new bounds both.
  virtual std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                            const EffectScale& scale) const;
  // For effects that are a colour matrix on straight values: that matrix. Such an effect has
  // input 0's bounds and is never asked to Render.
  virtual std::optional<ColorMatrix> AsColorMatrix() const { return std::nullopt; }
  // Writes every pixel of `output`, a bitmap covering exactly `rect`. `inputs` hold at least
  // what InputRect asked for, clipped to each input's bounds.
  virtual void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                      const EffectScale& scale) const;
  // Whether Render may be given input 0's own pixels as `output`: each output row is written
  // only after the same row of input 0 has been read.
  virtual bool RendersOverInput() const { return false; }

 private:
  struct Cache {
    PixelRegion region;
    std::uint64_t version = 0;
    EffectScale scale;
  };

  struct Bounded {
    std::uint64_t version = 0;
    EffectScale scale;
    std::vector<RectI> inputs;
    RectI output;
  };

  // A change of the effect's own properties or inputs, with the bounds the output had before it
  // when they were known then.
  struct OwnChange {
    std::uint64_t version = 0;
    RectI before;
    EffectScale scale;
    bool known = false;
  };

  // Who asks: a caller drawing the effect, or an effect that has it as an input.
  enum class Asker { Caller, ConsumingEffect };
  PixelRegion Evaluate(const RectI& rect, const EffectScale& scale, Asker asker) const;
  // PixelsOf for an effect's own input.
  static PixelRegion InputPixels(const Image* image, const RectI& rect, const EffectScale& scale);
  bool Refresh(const RectI& rect, std::uint64_t version, const EffectScale& scale) const;
  const Bounded& Measure(const EffectScale& scale) const;
  bool DependsOn(const Effect& other) const;
  // `into`, when given, is the bitmap to write (covering `rect`); the result may still be an
  // input's pixels, unwritten.
  PixelRegion Compute(const RectI& rect, const EffectScale& scale, std::shared_ptr<Bitmap> into = nullptr) const;
  PixelRegion ComputeFusedMatrix(const ColorMatrix& matrix, const RectI& rect, const EffectScale& scale,
                                 std::shared_ptr<Bitmap> into) const;
  std::shared_ptr<Bitmap> OutputBitmap(const RectI& rect, const EffectScale& scale,
                                       std::shared_ptr<Bitmap> into) const;

  std::vector<std::shared_ptr<Image>> inputs_;
  std::uint64_t version_;
  std::uint64_t created_;
  std::vector<OwnChange> changes_;
  bool caches_ = true;
  bool cachesFirst_ = true;
  mutable bool computedForInput_ = false;
  mutable Cache cache_;
  mutable Bounded bounds_;
};

}  // namespace Platform::Graphics
