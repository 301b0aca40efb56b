#pragma once

#include "editor/workspace/selectors/ClassTemplateSelector.h"

namespace LumivaPro::DataTemplateSelectors {

// The overlay of each sprite on the canvas, by the sprite's class. Exposure sprites and the photo
// shown as canvas are image sprites and share the image template.
class SpriteTemplateSelector : public ClassTemplateSelector<13> {
 public:
  SpriteTemplateSelector();
};

}  // namespace LumivaPro::DataTemplateSelectors
