#include "platform/graphics/Effect.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/Resampler.h"
#include "platform/graphics/detail/ColorKernels.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics {
namespace {

using detail::Intersect;

EffectScale ScaleOf(float dpiX, float dpiY) {
  if (dpiX == 0 && dpiY == 0) dpiX = dpiY = 96;
  if (!(dpiX > 0) || !(dpiY > 0) || !std::isfinite(dpiX) || !std::isfinite(dpiY)) {
    throw GraphicsException(ErrorCode::InvalidArgument, "DPI must be positive");
  }
  return {dpiX / 96, dpiY / 96};
}

std::shared_ptr<Bitmap> NewOutput(const RectI& rect, const EffectScale& scale) {
  return Bitmap::CreateForOverwrite({static_cast<std::uint32_t>(rect.Width()), static_cast<std::uint32_t>(rect.Height())},
                        {PixelFormat::Bgra8Premultiplied, scale.x * 96, scale.y * 96, BitmapOptions::Target});
}

// A bitmap placed with its top-left corner at `origin` (DIPs), read over `rect` (pixels at
// `scale`): in place when it is a colour bitmap of that scale, else converted.
PixelRegion PlacedBitmap(const std::shared_ptr<const Bitmap>& bitmap, PointF origin,
                         const RectI& rect, const EffectScale& scale) {
  const SizeU size = bitmap->PixelSize();
  if (size.width == 0 || size.height == 0) return {};
  const bool sameScale = bitmap->DpiX() == scale.x * 96 && bitmap->DpiY() == scale.y * 96;
  const double ox = static_cast<double>(origin.x) * scale.x, oy = static_cast<double>(origin.y) * scale.y;
  const bool wholeOrigin = ox == std::floor(ox) && oy == std::floor(oy);
  if (sameScale && wholeOrigin) {
    const PointI at{detail::ClampToInt(ox), detail::ClampToInt(oy)};
    const RectI all{at.x, at.y, detail::ClampToInt(static_cast<double>(at.x) + size.width),
                    detail::ClampToInt(static_cast<double>(at.y) + size.height)};
    const RectI needed = Intersect(all, rect);
    if (needed.IsEmpty()) return {};
    if (!bitmap->IsAlphaOnly()) return {bitmap, at, all};
    auto colour = NewOutput(needed, scale);
    detail::AlphaToBgra(*bitmap, detail::Offset(needed, -at.x, -at.y), *colour);
    colour->MarkDirty();
    return {colour, {needed.left, needed.top}, needed};
  }
  // Another DPI, or between pixels: resample into the drawing's pixels. Like a bitmap drawn, the
  // picture keeps hard edges: its edge pixels are repeated one pixel out before sampling, and
  // the result is cut to where the picture lies.
  const auto padded = Bitmap::CreateForOverwrite({size.width + 2, size.height + 2},
                                     {PixelFormat::Bgra8Premultiplied, bitmap->DpiX(), bitmap->DpiY(),
                                      BitmapOptions::Target});
  for (std::uint32_t y = 0; y < size.height + 2; ++y) {
    const std::uint32_t from = std::min(std::max(y, 1u) - 1, size.height - 1);
    const std::uint8_t* src = bitmap->Bits() + std::size_t{bitmap->Stride()} * from;
    std::uint8_t* dst = padded->Bits() + std::size_t{padded->Stride()} * y;
    for (std::uint32_t x = 0; x < size.width + 2; ++x) {
      const std::uint32_t column = std::min(std::max(x, 1u) - 1, size.width - 1);
      std::uint32_t pixel = std::uint32_t{src[column]} << 24;
      if (!bitmap->IsAlphaOnly()) std::memcpy(&pixel, src + 4 * column, 4);
      std::memcpy(dst + 4 * x, &pixel, 4);
    }
  }
  padded->MarkDirty();
  const double sx = scale.x * 96.0 / bitmap->DpiX(), sy = scale.y * 96.0 / bitmap->DpiY();
  const Matrix3x2 toPixels = Matrix3x2::Translation(-1, -1) *
                             Matrix3x2::Scale(static_cast<float>(sx), static_cast<float>(sy)) *
                             Matrix3x2::Translation(static_cast<float>(ox), static_cast<float>(oy));
  const RectI lies{detail::ClampToInt(std::nearbyint(ox)), detail::ClampToInt(std::nearbyint(oy)),
                   detail::ClampToInt(std::nearbyint(ox + size.width * sx)),
                   detail::ClampToInt(std::nearbyint(oy + size.height * sy))};
  const RectI needed = Intersect(lies, rect);
  if (needed.IsEmpty()) return {};
  auto out = NewOutput(needed, scale);
  Resampler::Warp(*padded, toPixels, *out, {needed.left, needed.top});
  return {out, {needed.left, needed.top}, needed};
}

}  // namespace

Effect::Effect(std::size_t inputCount) : inputs_(inputCount), version_(NewVersion()) {}

Effect::~Effect() = default;

const std::shared_ptr<Image>& Effect::Input(std::size_t index) const {
  if (index >= inputs_.size()) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Input " + std::to_string(index) +
                                                            " is past the effect's " +
                                                            std::to_string(inputs_.size()) + " inputs");
  }
  return inputs_[index];
}

bool Effect::DependsOn(const Effect& other) const {
  if (this == &other) return true;
  for (const auto& input : inputs_) {
    const auto* effect = dynamic_cast<const Effect*>(input.get());
    if (effect && effect->DependsOn(other)) return true;
  }
  return false;
}

void Effect::SetInput(std::size_t index, std::shared_ptr<Image> image) {
  Input(index);
  const auto* effect = dynamic_cast<const Effect*>(image.get());
  if (effect && effect->DependsOn(*this)) {
    throw GraphicsException(ErrorCode::InvalidArgument, "An effect graph cannot have a cycle");
  }
  if (inputs_[index] == image) return;
  inputs_[index] = std::move(image);
  Changed();
}

void Effect::SetInputCount(std::size_t count) {
  if (count == inputs_.size()) return;
  inputs_.resize(count);
  Changed();
}

void Effect::CachesOutput(bool value) {
  caches_ = value;
  if (!value) cache_ = {};
}

void Effect::Changed() { version_ = NewVersion(); }

std::uint64_t Effect::ContentVersion() const {
  std::uint64_t version = version_;
  for (const auto& input : inputs_) {
    if (input) version = std::max(version, input->ContentVersion());
  }
  return version;
}

RectI Effect::OutputRect(std::span<const RectI> inputs, const EffectScale&) const {
  return inputs.empty() ? RectI{} : inputs[0];
}

RectI Effect::InputRect(std::size_t, const RectI& output, const RectI&, const EffectScale&) const {
  return output;
}

void Effect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                    const EffectScale&) const {
  const auto matrix = AsColorMatrix();
  if (!matrix || inputs.empty()) {
    throw GraphicsException(ErrorCode::NotImplemented, "The effect cannot render");
  }
  detail::ColorMatrixPixels(inputs[0], output, rect, *matrix);
}

RectI Effect::BoundsOf(const Image* image, const EffectScale& scale) {
  if (!image) return {};
  if (const auto* effect = dynamic_cast<const Effect*>(image)) return effect->OutputBounds(scale);
  return detail::PixelsCovering(image->Bounds(scale.x * 96, scale.y * 96), scale);
}

PixelRegion Effect::PixelsOf(const Image* image, const RectI& rect, const EffectScale& scale) {
  if (!image || rect.IsEmpty()) return {};
  if (const auto* effect = dynamic_cast<const Effect*>(image)) return effect->Evaluate(rect, scale);
  if (const auto* bitmap = dynamic_cast<const Bitmap*>(image)) {
    return PlacedBitmap(std::static_pointer_cast<const Bitmap>(bitmap->shared_from_this()), {}, rect, scale);
  }
  const ImagePixels pixels = image->Realize(detail::DipsOf(rect, scale), scale.x * 96, scale.y * 96);
  if (!pixels.bitmap) return {};
  return PlacedBitmap(pixels.bitmap, pixels.origin, rect, scale);
}

// Kept until the content changes: each effect of a chain asks for the bounds below it, which
// would otherwise be worked out again at every level.
const Effect::Bounded& Effect::Measure(const EffectScale& scale) const {
  const std::uint64_t version = ContentVersion();
  if (bounds_.version == version && bounds_.scale == scale) return bounds_;
  bounds_.inputs.resize(inputs_.size());
  for (std::size_t i = 0; i < inputs_.size(); ++i) bounds_.inputs[i] = BoundsOf(inputs_[i].get(), scale);
  if (IsNeutral()) {
    bounds_.output = bounds_.inputs.empty() ? RectI{} : bounds_.inputs[0];
  } else {
    const RectI r = OutputRect(bounds_.inputs, scale);
    bounds_.output = r.IsEmpty() ? RectI{} : r;
  }
  bounds_.version = version;
  bounds_.scale = scale;
  return bounds_;
}

RectI Effect::OutputBounds(const EffectScale& scale) const { return Measure(scale).output; }

PixelRegion Effect::Evaluate(const RectI& asked, const EffectScale& scale) const {
  const RectI rect = Intersect(asked, OutputBounds(scale));
  if (rect.IsEmpty()) return {};
  if (IsNeutral()) return PixelsOf(inputs_[0].get(), rect, scale);
  if (const auto move = AsTranslation(scale)) {
    PixelRegion moved = PixelsOf(inputs_[0].get(), detail::Offset(rect, -move->x, -move->y), scale);
    moved.origin = {moved.origin.x + move->x, moved.origin.y + move->y};
    moved.rect = detail::Offset(moved.rect, move->x, move->y);
    return moved;
  }
  const std::uint64_t version = ContentVersion();
  if (cache_.region.bitmap && cache_.version == version && cache_.scale == scale &&
      detail::Contains(cache_.region.rect, rect)) {
    return cache_.region;
  }
  PixelRegion result = Compute(rect, scale);
  if (caches_) {
    cache_ = {result, version, scale};
  } else {
    cache_ = {};
  }
  return result;
}

PixelRegion Effect::Compute(const RectI& rect, const EffectScale& scale) const {
  if (const auto matrix = AsColorMatrix()) return ComputeFusedMatrix(*matrix, rect, scale);
  const std::vector<RectI> bounds = Measure(scale).inputs;
  std::vector<PixelRegion> inputs(inputs_.size());
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    inputs[i] = PixelsOf(inputs_[i].get(), Intersect(InputRect(i, rect, bounds[i], scale), bounds[i]), scale);
  }
  auto output = OutputBitmap(rect, scale);
  Render(inputs, *output, rect, scale);
  output->MarkDirty();
  return {output, {rect.left, rect.top}, rect};
}

// Matrices of a run of colour-matrix effects multiply into one; neutral effects between them
// drop out. Each effect's own output is not needed on the way.
PixelRegion Effect::ComputeFusedMatrix(const ColorMatrix& matrix, const RectI& rect,
                                       const EffectScale& scale) const {
  ColorMatrix total = matrix;
  const Image* source = inputs_.empty() ? nullptr : inputs_[0].get();
  while (const auto* effect = dynamic_cast<const Effect*>(source)) {
    if (effect->inputs_.empty()) break;
    if (effect->IsNeutral()) {
      source = effect->inputs_[0].get();
      continue;
    }
    const auto inner = effect->AsColorMatrix();
    if (!inner) break;
    total = *inner * total;
    source = effect->inputs_[0].get();
  }
  const PixelRegion in = PixelsOf(source, rect, scale);
  if (total.IsIdentity()) return in;
  auto output = OutputBitmap(rect, scale);
  detail::ColorMatrixPixels(in, *output, rect, total);
  output->MarkDirty();
  return {output, {rect.left, rect.top}, rect};
}

// The cached bitmap is written over when nothing else holds it: a fresh one costs page faults.
std::shared_ptr<Bitmap> Effect::OutputBitmap(const RectI& rect, const EffectScale& scale) const {
  const SizeU size{static_cast<std::uint32_t>(rect.Width()), static_cast<std::uint32_t>(rect.Height())};
  std::shared_ptr<const Bitmap> old = std::move(cache_.region.bitmap);
  cache_ = {};
  if (old && old.use_count() == 1 && old->PixelSize() == size && old->DpiX() == scale.x * 96 &&
      old->DpiY() == scale.y * 96) {
    return std::const_pointer_cast<Bitmap>(old);
  }
  return NewOutput(rect, scale);
}

RectF Effect::Bounds(float dpiX, float dpiY) const {
  const EffectScale scale = ScaleOf(dpiX, dpiY);
  return detail::DipsOf(OutputBounds(scale), scale);
}

ImagePixels Effect::Realize(const RectF& area, float dpiX, float dpiY) const {
  const EffectScale scale = ScaleOf(dpiX, dpiY);
  const PixelRegion region = Evaluate(detail::PixelsCovering(area, scale), scale);
  if (region.IsEmpty()) return {};
  const Bitmap& bitmap = *region.bitmap;
  const bool exact = region.origin == PointI{region.rect.left, region.rect.top} &&
                     bitmap.PixelSize() == SizeU{static_cast<std::uint32_t>(region.rect.Width()),
                                                 static_cast<std::uint32_t>(region.rect.Height())} &&
                     bitmap.DpiX() == scale.x * 96 && bitmap.DpiY() == scale.y * 96;
  const PointF origin{static_cast<float>(region.rect.left / static_cast<double>(scale.x)),
                      static_cast<float>(region.rect.top / static_cast<double>(scale.y))};
  if (exact) return {region.bitmap, origin};
  // Pixels of the bitmap outside the valid part must not be drawn.
  auto copy = NewOutput(region.rect, scale);
  copy->CopyFromBitmap({0, 0}, bitmap,
                       RectU{static_cast<std::uint32_t>(region.rect.left - region.origin.x),
                             static_cast<std::uint32_t>(region.rect.top - region.origin.y),
                             static_cast<std::uint32_t>(region.rect.right - region.origin.x),
                             static_cast<std::uint32_t>(region.rect.bottom - region.origin.y)});
  return {copy, origin};
}

}  // namespace Platform::Graphics
