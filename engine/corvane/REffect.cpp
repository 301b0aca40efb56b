#include "engine/corvane/REffect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/corvane/KernelRegistry.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/runtime/Exceptions.h"

namespace Corvane {
namespace {

using Kind = KernelData::Kind;

// The output image of the input's size, each row made by `row`(input row, output row, width).
template <class Row>
std::shared_ptr<const KernelData> MapRows(const KernelArguments& args, Row&& row) {
  const KernelData& input = *args.Input("input");
  if (input.kind != Kind::ImageARGB)
    throw Platform::Runtime::InvalidOperationException("Node \"" + args.NodeName() + "\" needs an ARGB image.");
  auto output = std::make_shared<KernelData>();
  output->kind = Kind::ImageARGB;
  output->width = input.width;
  output->height = input.height;
  output->bytes.resize(input.bytes.size());
  const std::size_t stride = std::size_t(input.width) * 4;
  Platform::Graphics::RenderThreads::For(0, input.height, 8, [&](std::int32_t begin, std::int32_t end) {
    for (std::int32_t y = begin; y < end; ++y)
      row(input.bytes.data() + std::size_t(y) * stride, output->bytes.data() + std::size_t(y) * stride, input.width);
  });
  return output;
}

std::shared_ptr<const KernelData> Grayscale(const KernelArguments& args) {
  return MapRows(args, [](const std::uint8_t* in, std::uint8_t* out, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x, in += 4, out += 4) {
      // Premultiplied channels give the premultiplied luma, never above alpha.
      const auto luma = static_cast<std::uint8_t>(std::lround(0.299 * in[2] + 0.587 * in[1] + 0.114 * in[0]));
      out[0] = out[1] = out[2] = std::min(luma, in[3]);
      out[3] = in[3];
    }
  });
}

std::shared_ptr<const KernelData> Posterize(const KernelArguments& args) {
  const double requested = args.Parameter("levels");
  const int levels = std::isfinite(requested) ? static_cast<int>(std::clamp(requested, 2.0, 256.0)) : 4;
  std::array<std::uint8_t, 256> step{};
  for (int s = 0; s < 256; ++s)
    step[std::size_t(s)] = static_cast<std::uint8_t>(std::lround(std::round(s * (levels - 1) / 255.0) * 255.0 / (levels - 1)));
  return MapRows(args, [&](const std::uint8_t* in, std::uint8_t* out, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x, in += 4, out += 4) {
      const int a = in[3];
      out[3] = in[3];
      for (int k = 0; k < 3; ++k) {
        if (a == 0) {
          out[k] = 0;
          continue;
        }
        const int straight = std::min(255, (in[k] * 255 + a / 2) / a);
        out[k] = static_cast<std::uint8_t>((step[std::size_t(straight)] * a + 127) / 255);
      }
    }
  });
}

}  // namespace

void REffect::initKernel() {
  // The registry keeps the first of a name, so a second call changes nothing; no flag of our own,
  // which would outlive a registry put back as it was.
  KernelRegistry::Register("grayscale", KernelDefinition{{{"input", InputKind::Node}}, Grayscale});
  KernelRegistry::Register("posterize",
                           KernelDefinition{{{"input", InputKind::Node}, {"levels", InputKind::Parameter, 4}}, Posterize});
}

}  // namespace Corvane
