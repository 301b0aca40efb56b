#pragma once

#include <memory>

#include "editor/workspace/views/StaticSpriteView.h"

namespace LumivaPro::Views {

// The overlay of a brush sprite, which draws its strokes where they were made: layout passes
// leave its layer where it is.
class BrushesSpriteView : public StaticSpriteView {
 public:
  static std::shared_ptr<BrushesSpriteView> Create();
  BrushesSpriteView() = default;

  void OnRender(Platform::UI::Point) override {}
};

}  // namespace LumivaPro::Views
