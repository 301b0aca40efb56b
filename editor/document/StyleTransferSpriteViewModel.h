#pragma once

#include <memory>

#include "editor/document/BoardResultSpriteViewModel.h"

namespace LumivaPro::Editor {

// The user's photo repainted in a chosen style by the AI service, over the whole board, with a
// fade slider.
class StyleTransferSpriteViewModel : public BoardResultSpriteViewModel {
 public:
  using BoardResultSpriteViewModel::BoardResultSpriteViewModel;

  static void RegisterKind();

  // "Saturation", "Fade", "Brightness" and "Contrast", each when present, each driving the
  // property of its name: the four the settings panel edits for this kind.
  Task ApplyInitialSettings(Resource resource) override;

  // 0 shows the result opaque, 100 hides it.
  float Fade() const { return fade_; }
  void Fade(float value);
  void SetFade(float value);

 private:
  float fade_ = 0;
};

}  // namespace LumivaPro::Editor
