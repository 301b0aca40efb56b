#pragma once

#include <memory>

#include "editor/document/BoardResultSpriteViewModel.h"

namespace LumivaPro::Editor {

// The result of a server-side magic effect, shown over the whole board.
class MagicSpriteViewModel : public BoardResultSpriteViewModel {
 public:
  using BoardResultSpriteViewModel::BoardResultSpriteViewModel;

  static void RegisterKind();

  // "Opacity" and "BlendingMode", each when present.
  Task ApplyInitialSettings(Resource resource) override;
};

}  // namespace LumivaPro::Editor
