/*
 * Evaluates a graph of image effects on demand, pulling only the pixels that a requested rectangle
 * needs. Evaluate cuts the request to the effect's bounds, then passes it to input 0, answers from
 * the kept output, repairs that output through Refresh, or runs Compute, which asks the inputs in
 * the same way. Content versions tie it together: the measured bounds and the kept output count
 * only while their version equals the newest one in the graph below. Const methods update both
 * records, so even reading an effect changes its state. Changed must run after each change to an
 * effect's own settings or inputs, or old results stay in use.
 */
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

// Turns DPI into pixels per DIP, so 144 gives 1.5. Zero stands for 96 only when both values are
// zero; one zero alone fails, and the negated comparisons reject NaN too.
EffectScale ScaleOf(float dpiX, float dpiY) {
  if (dpiX == 0 && dpiY == 0) dpiX = dpiY = 96;
  if (!(dpiX > 0) || !(dpiY > 0) || !std::isfinite(dpiX) || !std::isfinite(dpiY)) {
    throw GraphicsException(ErrorCode::InvalidArgument, "DPI must be positive");
  }
  return {dpiX / 96, dpiY / 96};
}

// The rectangle must not be empty: an inverted one would have a negative width that turns into a
// huge unsigned size. Callers test for emptiness first.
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
  // Pixels can be shared only when they land exactly on the target grid. At scale 1.5 an origin of
  // 10 DIPs is pixel 15 and qualifies, while 5 DIPs is 7.5 and has to be resampled.
  const bool wholeOrigin = ox == std::floor(ox) && oy == std::floor(oy);
  if (sameScale && wholeOrigin) {
    const PointI at{detail::ClampToInt(ox), detail::ClampToInt(oy)};
    // The far edges are summed in double, so a large origin cannot overflow the integer before it
    // is clamped.
    const RectI all{at.x, at.y, detail::ClampToInt(static_cast<double>(at.x) + size.width),
                    detail::ClampToInt(static_cast<double>(at.y) + size.height)};
    const RectI needed = Intersect(all, rect);
    if (needed.IsEmpty()) return {};
    // Shares the bitmap without copying, so the region covers all of it and may be larger than
    // `rect`. An alpha-only bitmap is converted for the needed part alone, and its region starts
    // at that part's corner.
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
    // Maps each padded row to its source row, repeating the first and last: with a height of 3,
    // rows 0 to 4 read 0, 0, 1, 2, 2. Columns follow the same rule.
    const std::uint32_t from = std::min(std::max(y, 1u) - 1, size.height - 1);
    const std::uint8_t* src = bitmap->Bits() + std::size_t{bitmap->Stride()} * from;
    std::uint8_t* dst = padded->Bits() + std::size_t{padded->Stride()} * y;
    for (std::uint32_t x = 0; x < size.width + 2; ++x) {
      const std::uint32_t column = std::min(std::max(x, 1u) - 1, size.width - 1);
      // Alpha goes into the top byte, the fourth in memory on a little-endian machine, with colour
      // zero. For a colour bitmap the next line replaces the whole value.
      std::uint32_t pixel = std::uint32_t{src[column]} << 24;
      if (!bitmap->IsAlphaOnly()) std::memcpy(&pixel, src + 4 * column, 4);
      std::memcpy(dst + 4 * x, &pixel, 4);
    }
  }
  padded->MarkDirty();
  const double sx = scale.x * 96.0 / bitmap->DpiX(), sy = scale.y * 96.0 / bitmap->DpiY();
  // Applied left to right: the first step takes off the one-pixel padding, so that the original
  // corner sits at zero when scaled and then lands on the origin.
  const Matrix3x2 toPixels = Matrix3x2::Translation(-1, -1) *
                             Matrix3x2::Scale(static_cast<float>(sx), static_cast<float>(sy)) *
                             Matrix3x2::Translation(static_cast<float>(ox), static_cast<float>(oy));
  // Whole-pixel limits of the picture. With an origin at 7.5 and 10 pixels scaled by 1.5, the
  // edges 7.5 and 22.5 become 8 and 22, since halves round to even in the default rounding mode.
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

// Inputs start out null, which reads as transparent. The first version is also kept as the
// creation version, the oldest point from which ChangedSince can answer.
Effect::Effect(std::size_t inputCount) : inputs_(inputCount), version_(NewVersion()), created_(version_) {}

Effect::~Effect() = default;

const std::shared_ptr<Image>& Effect::Input(std::size_t index) const {
  if (index >= inputs_.size()) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Input " + std::to_string(index) +
                                                            " is past the effect's " +
                                                            std::to_string(inputs_.size()) + " inputs");
  }
  return inputs_[index];
}

// An effect depends on itself, so SetInput also refuses an effect as its own input. The search
// ends because SetInput lets no cycle form; an effect reached by several paths may be searched
// once for each.
bool Effect::DependsOn(const Effect& other) const {
  if (this == &other) return true;
  for (const auto& input : inputs_) {
    const auto* effect = dynamic_cast<const Effect*>(input.get());
    if (effect && effect->DependsOn(other)) return true;
  }
  return false;
}

void Effect::SetInput(std::size_t index, std::shared_ptr<Image> image) {
  // Called only for its range check, which throws before anything is altered.
  Input(index);
  const auto* effect = dynamic_cast<const Effect*>(image.get());
  if (effect && effect->DependsOn(*this)) {
    throw GraphicsException(ErrorCode::InvalidArgument, "An effect graph cannot have a cycle");
  }
  // Setting the same image again must not raise the version, or the kept output would be thrown
  // away for nothing.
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
  // Releases the kept pixels at once instead of at the next evaluation.
  if (!value) cache_ = {};
}

void Effect::Changed() {
  constexpr std::size_t kKept = 4;
  OwnChange change;
  // The bounds before the change are known when they were measured after everything it reads.
  change.known = bounds_.version != 0 && bounds_.version == ContentVersion();
  change.before = bounds_.output;
  change.scale = bounds_.scale;
  // Has to follow the comparison above: once the version is new, ContentVersion would no longer
  // match the measured bounds and no change could count as known.
  version_ = NewVersion();
  change.version = version_;
  if (changes_.size() == kKept) {
    // When the list is full, the two oldest entries become one that keeps the later version. Their
    // areas are joined, so a caller asking from between the two may get too large an area but
    // never too small a one. If either was unknown, or their scales differ, the merged entry is
    // unknown.
    OwnChange& merged = changes_[1];
    merged.known = merged.known && changes_[0].known && merged.scale == changes_[0].scale;
    merged.before = detail::Union(merged.before, changes_[0].before);
    changes_.erase(changes_.begin());
  }
  changes_.push_back(change);
}

// Gives the output pixels that may differ from those at version `since`. An empty rectangle means
// nothing changed; no value means the extent is unknown and the caller must redo everything. A
// change to the effect itself counts as its whole area, while changes that come only from inputs
// are carried through the effect one input at a time.
std::optional<RectI> Effect::ChangedSince(std::uint64_t since, const EffectScale& scale) const {
  if (since < created_) return std::nullopt;
  if (version_ > since) {
    // Outside its bounds before and after, an output is transparent both times.
    RectI area = OutputBounds(scale);
    for (const OwnChange& change : changes_) {
      if (change.version <= since) continue;
      if (!change.known || !(change.scale == scale)) return std::nullopt;
      // If the output covered columns 0 to 10 before and covers 5 to 20 now, the area becomes 0 to
      // 20, so the columns it left are cleared too.
      area = detail::Union(area, change.before);
    }
    // Inputs that changed as well may have moved those bounds in between.
    for (const auto& input : inputs_) {
      const auto changed = ChangesOf(input.get(), since, scale);
      if (!changed || !changed->IsEmpty()) return std::nullopt;
    }
    return area;
  }
  RectI area;
  const std::vector<RectI>* bounds = nullptr;
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    const auto changed = ChangesOf(inputs_[i].get(), since, scale);
    if (!changed) return std::nullopt;
    if (changed->IsEmpty()) continue;
    std::optional<RectI> out;
    if (IsNeutral()) {
      // A neutral effect shows input 0 alone, so a change in another input leaves the output as it
      // was. The same holds for a translation below, which also shifts the area.
      out = i == 0 ? *changed : RectI{};
    } else if (const auto move = AsTranslation(scale)) {
      out = i == 0 ? detail::Offset(*changed, move->x, move->y) : RectI{};
    } else {
      // Measured only when an effect's own mapping is needed, and then once for all inputs.
      if (!bounds) bounds = &Measure(scale).inputs;
      out = OutputChange(i, *changed, (*bounds)[i], scale);
    }
    if (!out) return std::nullopt;
    area = detail::Union(area, *out);
  }
  return area;
}

std::optional<RectI> Effect::ChangesOf(const Image* image, std::uint64_t since, const EffectScale& scale) {
  if (!image) return RectI{};
  if (const auto* effect = dynamic_cast<const Effect*>(image)) return effect->ChangedSince(since, scale);
  if (image->ContentVersion() <= since) return RectI{};
  if (const auto* bitmap = dynamic_cast<const Bitmap*>(image)) {
    // A bitmap reports changes in its own pixels. They are output pixels only when its DPI matches
    // the scale; otherwise the extent is unknown.
    if (bitmap->DpiX() == scale.x * 96 && bitmap->DpiY() == scale.y * 96) return bitmap->ChangedSince(since);
  }
  return std::nullopt;
}

// A colour matrix works on each pixel by itself, so the changed area stays the same. Other effects
// must override this to have their kept output repaired instead of redone.
std::optional<RectI> Effect::OutputChange(std::size_t, const RectI& changed, const RectI&, const EffectScale&) const {
  if (AsColorMatrix()) return changed;
  return std::nullopt;
}

// The newest version in the graph below: an own version of 7 with inputs at 5 and 9 gives 9. A
// change deep down therefore makes the results of the effects above it stale without notifying
// them.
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

// Compute sends colour-matrix effects to ComputeFusedMatrix before it calls Render, so an effect
// that has no matrix must override this or fail here.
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

// Differs from InputPixels only in who is said to be asking: a direct caller makes a caching
// effect keep its result at once, while a consuming effect may not.
PixelRegion Effect::PixelsOf(const Image* image, const RectI& rect, const EffectScale& scale) {
  if (const auto* effect = dynamic_cast<const Effect*>(image); effect && !rect.IsEmpty()) {
    return effect->Evaluate(rect, scale, Asker::Caller);
  }
  return InputPixels(image, rect, scale);
}

PixelRegion Effect::InputPixels(const Image* image, const RectI& rect, const EffectScale& scale) {
  if (!image || rect.IsEmpty()) return {};
  if (const auto* effect = dynamic_cast<const Effect*>(image)) return effect->Evaluate(rect, scale, Asker::ConsumingEffect);
  if (const auto* bitmap = dynamic_cast<const Bitmap*>(image)) {
    // The region shares ownership with the graph's input, so its use count is above one and
    // Compute will not write over the bitmap. This needs the bitmap to be owned by a shared_ptr.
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
    // Empty results are stored as the default rectangle, whatever coordinates OutputRect gave
    // them.
    bounds_.output = r.IsEmpty() ? RectI{} : r;
  }
  bounds_.version = version;
  bounds_.scale = scale;
  return bounds_;
}

// Walks down through neutral effects to the image they really show. It stops at the first effect
// that does something or has no inputs, and returns null when the chain ends in an unset input.
const Image* Effect::PassedOn(const Image* image) {
  while (const auto* effect = dynamic_cast<const Effect*>(image)) {
    if (effect->inputs_.empty() || !effect->IsNeutral()) break;
    image = effect->inputs_[0].get();
  }
  return image;
}

RectI Effect::OutputBounds(const EffectScale& scale) const { return Measure(scale).output; }

PixelRegion Effect::Evaluate(const RectI& asked, const EffectScale& scale) const { return Evaluate(asked, scale, Asker::Caller); }

// The region returned may be larger than asked, or have no bitmap when nothing lies there, so
// callers must go by its own rectangle and origin. The tests run from cheapest to dearest, and
// pixels are rendered only when all the earlier ones fail.
PixelRegion Effect::Evaluate(const RectI& asked, const EffectScale& scale, Asker asker) const {
  const bool forInput = asker == Asker::ConsumingEffect;
  const RectI rect = Intersect(asked, OutputBounds(scale));
  if (rect.IsEmpty()) return {};
  const auto passOn = [&](const RectI& r) {
    return forInput ? InputPixels(inputs_[0].get(), r, scale) : PixelsOf(inputs_[0].get(), r, scale);
  };
  // Input 0 exists here: a neutral effect without inputs has empty bounds and has already
  // returned.
  if (IsNeutral()) return passOn(rect);
  if (const auto move = AsTranslation(scale)) {
    // Moves labels, not pixels. For a shift of 5, a request for columns 10 to 20 reads 5 to 15
    // from the input and names them 10 to 20.
    PixelRegion moved = passOn(detail::Offset(rect, -move->x, -move->y));
    moved.origin = {moved.origin.x + move->x, moved.origin.y + move->y};
    moved.rect = detail::Offset(moved.rect, move->x, move->y);
    return moved;
  }
  const std::uint64_t version = ContentVersion();
  if (cache_.region.bitmap && cache_.version == version && cache_.scale == scale &&
      detail::Contains(cache_.region.rect, rect)) {
    return cache_.region;
  }
  if (caches_ && Refresh(rect, version, scale)) return cache_.region;
  PixelRegion result = Compute(rect, scale);
  // For a consuming effect the result is normally kept only from the second computation on. The
  // first time, the consumer is then its sole holder and Compute may render straight over it.
  const bool keep = caches_ && (cachesFirst_ || !forInput || computedForInput_);
  if (forInput) computedForInput_ = true;
  if (keep) {
    cache_ = {result, version, scale};
  } else {
    cache_ = {};
  }
  return result;
}

// Brings the kept output up to date where its inputs changed, in place. Only an output of its
// own that nobody else holds is written, and only when a small part changed: redoing most of it
// costs no less than redoing it whole.
bool Effect::Refresh(const RectI& rect, std::uint64_t version, const EffectScale& scale) const {
  const PixelRegion& cached = cache_.region;
  if (!cached.bitmap || !(cache_.scale == scale) || !detail::Contains(cached.rect, rect)) return false;
  // The bitmap must hold exactly the cached rectangle and have no other holder. A region shared
  // from an input fails this, which keeps the repair from writing into someone else's pixels.
  if (cached.bitmap.use_count() != 1 || !(cached.origin == PointI{cached.rect.left, cached.rect.top}) ||
      cached.bitmap->PixelSize() != SizeU{static_cast<std::uint32_t>(cached.rect.Width()),
                                          static_cast<std::uint32_t>(cached.rect.Height())}) {
    return false;
  }
  const auto changed = ChangedSince(cache_.version, scale);
  if (!changed) return false;
  const RectI stale = Intersect(*changed, cached.rect);
  // For a kept output of 100 × 100, a stale part of 70 × 70 is repaired (9800 against 10000), and
  // one of 71 × 71 is not (10082).
  if (stale.Width() * stale.Height() * 2 > cached.rect.Width() * cached.rect.Height()) return false;
  // From here on `cached` refers to an emptied record, so only `kept` may be used. Clearing the
  // cache first also means that a failure while rendering leaves no half-repaired output behind.
  PixelRegion kept = std::move(cache_.region);
  cache_ = {};
  if (!stale.IsEmpty()) {
    const auto bitmap = std::const_pointer_cast<Bitmap>(kept.bitmap);
    const auto row = [&](std::int32_t x, std::int32_t y) {
      return bitmap->Bits() + std::size_t{bitmap->Stride()} * static_cast<std::size_t>(y - kept.origin.y) +
             4 * static_cast<std::size_t>(x - kept.origin.x);
    };
    const RectI live = Intersect(stale, OutputBounds(scale));
    // Beyond the bounds the output is transparent now.
    if (!(live == stale)) {
      // Clears the whole stale area, including the part still in bounds, which is drawn again
      // below.
      for (std::int32_t y = stale.top; y < stale.bottom; ++y) {
        std::memset(row(stale.left, y), 0, 4 * static_cast<std::size_t>(stale.Width()));
      }
    }
    if (!live.IsEmpty()) {
      // Rendered straight into the kept pixels.
      const RectI at = detail::Offset(live, -kept.origin.x, -kept.origin.y);
      auto window = Bitmap::Window(bitmap, RectU{static_cast<std::uint32_t>(at.left), static_cast<std::uint32_t>(at.top),
                                                  static_cast<std::uint32_t>(at.right),
                                                  static_cast<std::uint32_t>(at.bottom)});
      const PixelRegion fresh = Compute(live, scale, window);
      // Compute need not use the window: a fused matrix that comes out as identity returns its
      // input's region, and those pixels have to be copied in.
      if (fresh.bitmap != window) {
        const RectI part = fresh.IsEmpty() ? RectI{} : Intersect(live, fresh.rect);
        for (std::int32_t y = live.top; y < live.bottom; ++y) {
          const bool inPart = y >= part.top && y < part.bottom;
          // A row the region does not fully cover is cleared before its part is copied. With live
          // columns 0 to 10 and a part of 2 to 8, columns 0, 1, 8 and 9 end up transparent.
          if (!inPart || part.left > live.left || part.right < live.right) {
            std::memset(row(live.left, y), 0, 4 * static_cast<std::size_t>(live.Width()));
          }
          if (inPart) std::memcpy(row(part.left, y), fresh.At(part.left, y), 4 * static_cast<std::size_t>(part.Width()));
        }
      }
    }
    // The dirty area is given in the bitmap's own pixels, hence the shift by its origin.
    bitmap->MarkDirty(detail::Offset(stale, -kept.origin.x, -kept.origin.y));
  }
  cache_ = {std::move(kept), version, scale};
  return true;
}

// Renders `rect`, which must be non-empty and within the bounds, into `into` when given. The
// result replaces whatever those pixels held.
PixelRegion Effect::Compute(const RectI& rect, const EffectScale& scale, std::shared_ptr<Bitmap> into) const {
  if (const auto matrix = AsColorMatrix()) return ComputeFusedMatrix(*matrix, rect, scale, std::move(into));
  // Copied because Measure returns a reference to a record that a later call for another scale or
  // version overwrites.
  const std::vector<RectI> bounds = Measure(scale).inputs;
  std::vector<PixelRegion> inputs(inputs_.size());
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    // Asks for no more than the input has. Where nothing is left the region has no bitmap, and
    // Render has to cope with that.
    inputs[i] = InputPixels(inputs_[i].get(), Intersect(InputRect(i, rect, bounds[i], scale), bounds[i]), scale);
  }
  // Input 0's pixels that nobody else holds, covering exactly the output, are written over: a
  // chain of layers composed once then needs no new bitmap per layer.
  if (!into && RendersOverInput() && !inputs.empty()) {
    const PixelRegion& below = inputs[0];
    if (below.bitmap && below.bitmap.use_count() == 1 && below.rect == rect &&
        below.origin == PointI{rect.left, rect.top} &&
        below.bitmap->PixelSize() == SizeU{static_cast<std::uint32_t>(rect.Width()), static_cast<std::uint32_t>(rect.Height())} &&
        below.bitmap->DpiX() == scale.x * 96 && below.bitmap->DpiY() == scale.y * 96 &&
        below.bitmap->Format() == PixelFormat::Bgra8Premultiplied) {
      // Render now reads and writes the same bitmap, which is why only effects that declare
      // RendersOverInput come here. An input that keeps its own output holds a second reference
      // and is never overwritten.
      into = std::const_pointer_cast<Bitmap>(below.bitmap);
    }
  }
  auto output = OutputBitmap(rect, scale, std::move(into));
  Render(inputs, *output, rect, scale);
  output->MarkDirty();
  return {output, {rect.left, rect.top}, rect};
}

// Matrices of a run of colour-matrix effects multiply into one; neutral effects between them
// drop out. Each effect's own output is not needed on the way.
PixelRegion Effect::ComputeFusedMatrix(const ColorMatrix& matrix, const RectI& rect, const EffectScale& scale,
                                       std::shared_ptr<Bitmap> into) const {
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
    // The inner effect acts on the colour first, so its matrix goes on the left. The walk ends at
    // the first effect that is neither neutral nor a matrix, or at a plain image.
    total = *inner * total;
    source = effect->inputs_[0].get();
  }
  const PixelRegion in = InputPixels(source, rect, scale);
  // With nothing left to apply, the input's region is returned as it is, without a new bitmap and
  // without touching `into`.
  if (total.IsIdentity()) return in;
  auto output = OutputBitmap(rect, scale, std::move(into));
  detail::ColorMatrixPixels(in, *output, rect, total);
  output->MarkDirty();
  return {output, {rect.left, rect.top}, rect};
}

// The cached bitmap is written over when nothing else holds it: a fresh one costs page faults.
std::shared_ptr<Bitmap> Effect::OutputBitmap(const RectI& rect, const EffectScale& scale,
                                             std::shared_ptr<Bitmap> into) const {
  if (into) return into;
  const SizeU size{static_cast<std::uint32_t>(rect.Width()), static_cast<std::uint32_t>(rect.Height())};
  // Taking the bitmap out of the cache makes this the only reference unless someone outside still
  // holds the earlier result. The cache entry must go as well, since its pixels are about to be
  // overwritten.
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

// Returns the picture with its origin in DIPs, so a left edge at pixel 15 with scale 1.5 is placed
// at 10. It can cover more than `area`, because a kept output is handed over whole.
ImagePixels Effect::Realize(const RectF& area, float dpiX, float dpiY) const {
  const EffectScale scale = ScaleOf(dpiX, dpiY);
  const PixelRegion region = Evaluate(detail::PixelsCovering(area, scale), scale);
  if (region.IsEmpty()) return {};
  const Bitmap& bitmap = *region.bitmap;
  // The bitmap can be handed out directly only if its valid part is all of it and its DPI matches
  // the request.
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
