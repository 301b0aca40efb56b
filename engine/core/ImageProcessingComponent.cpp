#include "engine/core/ImageProcessingComponent.h"

#include <mutex>

#include "engine/corvane/ImageWrappers.h"

namespace Inkora {
namespace {

struct Installed {
  std::mutex mutex;
  ImageProcessingComponent::MakePngFunction makePng;
};

Installed& TheInstalled() {
  static Installed installed;
  return installed;
}

}  // namespace

void ImageProcessingComponent::InstallMakePng(MakePngFunction makePng) {
  Installed& installed = TheInstalled();
  std::lock_guard lock(installed.mutex);
  installed.makePng = std::move(makePng);
}

std::vector<std::uint8_t> ImageProcessingComponent::MakePng(std::span<const std::uint8_t> buffer) {
  MakePngFunction makePng;
  {
    Installed& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    makePng = installed.makePng;
  }
  if (!makePng) return Corvane::ImageWrapperRGB().MakePng(buffer);
  return makePng(buffer);
}

}  // namespace Inkora
