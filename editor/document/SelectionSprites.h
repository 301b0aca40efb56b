#pragma once

#include <memory>

#include "platform/runtime/ObservableCollection.h"

namespace LumivaPro::Editor {

class SpriteViewModelBase;

// Mirrors what the user does to one sprite of a multi-selection onto the others: each operation
// changes every sprite of `sprites` but `selectedSprite`, the one being manipulated, each by its
// own rotation. Holds no state.
class SelectionSprites {
 public:
  using Sprite = std::shared_ptr<SpriteViewModelBase>;
  using List = std::shared_ptr<Platform::Runtime::ObservableCollection<Sprite>>;

  // An edge moved by `delta` view units; the sprite narrows or flattens by it.
  void NotifyLeftChange(const List& sprites, const Sprite& selectedSprite, float delta) const;
  void NotifyRightChange(const List& sprites, const Sprite& selectedSprite, float delta) const;
  void NotifyTopChange(const List& sprites, const Sprite& selectedSprite, float delta) const;
  void NotifyBottomChange(const List& sprites, const Sprite& selectedSprite, float delta) const;
  // Turns the others back by `delta` degrees and re-renders them.
  void NotifyRotationChange(const List& sprites, const Sprite& selectedSprite, float delta) const;
  // A gesture step: each other sprite turns by `rotation` and scales by `deltaScale` about its
  // centre; one that would fall below its minimum size keeps its size and moves by (moveX,
  // moveY) instead, and one that scales does not move. A `deltaScale` of 0 or not finite changes
  // nothing.
  void NotifyManipulationChange(const List& sprites, const Sprite& selectedSprite, float deltaScale, float rotation,
                                float moveX, float moveY) const;
};

}  // namespace LumivaPro::Editor
