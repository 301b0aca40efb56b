#include "platform/graphics/CompositeEffect.h"

#include <cstring>
#include <vector>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/detail/BlendKernels.h"
#include "platform/graphics/detail/Pointwise.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics {

std::shared_ptr<CompositeEffect> CompositeEffect::Create(std::size_t inputCount) {
  return std::shared_ptr<CompositeEffect>(new CompositeEffect(inputCount));
}

void CompositeEffect::Mode(CompositeMode value) {
  const int index = static_cast<int>(value);
  if (index < 0 || index > static_cast<int>(CompositeMode::BoundedSourceCopy)) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Unknown composite mode " + std::to_string(index));
  }
  Update(mode_, value);
}

// Where the result can be visible: a mode that keeps only what both cover intersects, one that
// keeps one side takes that side's bounds.
RectI CompositeEffect::OutputRect(std::span<const RectI> inputs, const EffectScale&) const {
  if (inputs.empty()) return {};
  RectI result = inputs[0];
  for (std::size_t i = 1; i < inputs.size(); ++i) {
    const RectI& s = inputs[i];
    switch (mode_) {
      case CompositeMode::SourceIn:
      case CompositeMode::DestinationIn: result = detail::Intersect(result, s); break;
      case CompositeMode::SourceOut:
      case CompositeMode::DestinationAtop:
      case CompositeMode::SourceCopy: result = s; break;
      case CompositeMode::DestinationOut:
      case CompositeMode::SourceAtop: break;
      default: result = detail::Union(result, s); break;
    }
  }
  return result;
}

namespace {

// Modes in which a transparent source leaves the destination exactly as it is: an input is then
// composed only over its own bounds.
bool TransparentKeepsDestination(CompositeMode mode) {
  switch (mode) {
    case CompositeMode::SourceOver:
    case CompositeMode::DestinationOver:
    case CompositeMode::DestinationOut:
    case CompositeMode::SourceAtop:
    case CompositeMode::Xor:
    case CompositeMode::Plus: return true;
    default: return false;
  }
}

}  // namespace

void CompositeEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                             const EffectScale&) const {
  const auto width = static_cast<std::int32_t>(rect.Width());
  const bool bounded = TransparentKeepsDestination(mode_);
  RenderThreads::For(rect.top, rect.bottom, 8, [&](std::int32_t y0, std::int32_t y1) {
    std::vector<std::uint8_t> scratch(4 * std::size_t(width));
    for (std::int32_t y = y0; y < y1; ++y) {
      std::uint8_t* row = detail::OutputRow(output, rect, y);
      const std::uint8_t* destination = detail::RowPixels(inputs[0], rect.left, y, width, scratch.data());
      if (destination != row) std::memcpy(row, destination, 4 * std::size_t(width));
      for (std::size_t i = 1; i < inputs.size(); ++i) {
        const PixelRegion& in = inputs[i];
        if (mode_ == CompositeMode::BoundedSourceCopy || bounded) {
          // The source replaces or changes the destination only where it has bounds.
          if (in.IsEmpty() || y < in.rect.top || y >= in.rect.bottom) continue;
          const std::int32_t from = std::max(rect.left, in.rect.left), to = std::min(rect.right, in.rect.right);
          if (to <= from) continue;
          std::uint8_t* at = row + 4 * std::size_t(from - rect.left);
          if (bounded) detail::CompositeRow(mode_, at, in.At(from, y), at, to - from);
          else std::memcpy(at, in.At(from, y), 4 * std::size_t(to - from));
          continue;
        }
        detail::CompositeRow(mode_, row, detail::RowPixels(in, rect.left, y, width, scratch.data()), row, width);
      }
    }
  });
}

// Each output pixel reads the inputs at that pixel only.
std::optional<RectI> CompositeEffect::OutputChange(std::size_t, const RectI& changed, const RectI&,
                                    const EffectScale&) const {
  return changed;
}

}  // namespace Platform::Graphics
