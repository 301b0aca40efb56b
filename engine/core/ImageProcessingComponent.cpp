#include "engine/core/ImageProcessingComponent.h"

#include "engine/corvane/ImageWrappers.h"
#include "platform/runtime/GlobalSlot.h"

namespace Inkora {
namespace {

// What a test installs in place of the component's encoder; none: the component's own.
Platform::Runtime::GlobalSlot<ImageProcessingComponent::MakePngFunction> g_makePng;

}  // namespace

void ImageProcessingComponent::InstallMakePng(MakePngFunction makePng) { g_makePng.Set(std::move(makePng)); }

std::vector<std::uint8_t> ImageProcessingComponent::MakePng(std::span<const std::uint8_t> buffer) {
  const MakePngFunction makePng = g_makePng.Get();
  if (!makePng) return Corvane::ImageWrapperRGB().MakePng(buffer);
  return makePng(buffer);
}

}  // namespace Inkora
