#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Inkora {

// The outside image-processing component, as far as the engine's records reach it directly: its
// PNG maker. The component's stand-in installs the operation; until then a call fails as the
// activation of a class nobody registered does (ClassNotRegistered). Safe from any thread.
class ImageProcessingComponent {
 public:
  static constexpr std::int32_t ClassNotRegistered = static_cast<std::int32_t>(0x80040154u);
  using MakePngFunction = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)>;

  // An empty function uninstalls.
  static void InstallMakePng(MakePngFunction makePng);
  // PNG bytes the component makes of `buffer`; its failures pass through unchanged.
  static std::vector<std::uint8_t> MakePng(std::span<const std::uint8_t> buffer);
};

}  // namespace Inkora
