#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Lumiva::IO {
class VFile;
}

namespace LumivaPro::Explorers {

// The canvas-effect explorer as the workspace uses it.
class ICanvasEffectExplorer {
 public:
  virtual ~ICanvasEffectExplorer() = default;
  // Fills the canvas list.
  virtual void InitCanvas() = 0;
  // Adds a result to the recent list.
  virtual void AddToRecents(std::shared_ptr<Lumiva::IO::VFile> image, std::vector<std::int32_t> coordinates,
                            float scale) = 0;
};

}  // namespace LumivaPro::Explorers
