#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Inkora {

// The image-processing component, as far as the engine's records reach it directly: its PNG maker.
// Corvane's effect-file reader unless a test installs another. Safe from any thread.
class ImageProcessingComponent {
 public:
  using MakePngFunction = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)>;

  // An empty function restores the component's own.
  static void InstallMakePng(MakePngFunction makePng);
  // PNG bytes the component makes of `buffer`; its failures pass through unchanged.
  static std::vector<std::uint8_t> MakePng(std::span<const std::uint8_t> buffer);
};

}  // namespace Inkora
