/*
 * Carries one sprite's resize, turn or gesture over to the rest of a multi-selection. Every
 * operation runs through ForOthers, which skips the manipulated sprite and supplies each other
 * sprite's rotation. The edge operations shrink a side and shift the canvas position so that the
 * opposite edge stays put even on a turned sprite. They set geometry only, whereas rotation and
 * gesture steps also re-render.
 */
#include "editor/document/SelectionSprites.h"

#include <cmath>

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/UiThread.h"

namespace LumivaPro::Editor {

namespace {

constexpr double RadiansPerDegree = 0.017453292519943295;

// The sense a sprite's rotation is handed on in: the vertical edges turn the other way.
enum class Turn { AsRotated, Reversed };

// Calls `change(sprite, r)` for every sprite of the list but the manipulated one, r its own
// rotation in radians.
template <class Change>
void ForOthers(const SelectionSprites::List& sprites, const SelectionSprites::Sprite& selectedSprite, Turn turn,
               Change change) {
  // The list is walked in place, so `change` must not add or remove sprites. A null list or a null
  // entry is passed over.
  AssertUiThread();
  if (!sprites) return;
  for (const auto& sprite : *sprites) {
    if (!sprite || sprite == selectedSprite) continue;
    const double r = sprite->Rotation() * RadiansPerDegree;
    change(*sprite, turn == Turn::Reversed ? -r : r);
  }
}

}  // namespace

// The centre moves by half of delta along the sprite's own axis. With delta 10 on a sprite turned
// by 90 degrees, top and left both grow by 5 while the width drops by 10.
void SelectionSprites::NotifyLeftChange(const List& sprites, const Sprite& selectedSprite, float delta) const {
  const float h = delta * 0.5F;
  ForOthers(sprites, selectedSprite, Turn::AsRotated, [&](SpriteViewModelBase& x, double r) {
    x.CanvasTop(x.CanvasTop() + delta * std::sin(r) - h * std::sin(r));
    x.CanvasLeft(x.CanvasLeft() + (1 - std::cos(r)) * h + delta * std::cos(r));
    x.Width(x.Width() - delta);
  });
}

void SelectionSprites::NotifyRightChange(const List& sprites, const Sprite& selectedSprite, float delta) const {
  const float h = delta * 0.5F;
  ForOthers(sprites, selectedSprite, Turn::AsRotated, [&](SpriteViewModelBase& x, double r) {
    x.CanvasTop(x.CanvasTop() - std::sin(r) * h);
    x.CanvasLeft(x.CanvasLeft() + (1 - std::cos(r)) * h);
    x.Width(x.Width() - delta);
  });
}

// With r negated the cosine terms stay as they are and the sine terms change sign, which sends the
// sideways shift the right way for a vertical edge.
void SelectionSprites::NotifyTopChange(const List& sprites, const Sprite& selectedSprite, float delta) const {
  const float h = delta * 0.5F;
  ForOthers(sprites, selectedSprite, Turn::Reversed, [&](SpriteViewModelBase& x, double r) {
    x.CanvasTop(x.CanvasTop() + (1 - std::cos(r)) * h + delta * std::cos(r));
    x.CanvasLeft(x.CanvasLeft() + delta * std::sin(r) - h * std::sin(r));
    x.Height(x.Height() - delta);
  });
}

void SelectionSprites::NotifyBottomChange(const List& sprites, const Sprite& selectedSprite, float delta) const {
  const float h = delta * 0.5F;
  ForOthers(sprites, selectedSprite, Turn::Reversed, [&](SpriteViewModelBase& x, double r) {
    x.CanvasTop(x.CanvasTop() + (1 - std::cos(r)) * h);
    x.CanvasLeft(x.CanvasLeft() - std::sin(r) * h);
    x.Height(x.Height() - delta);
  });
}

void SelectionSprites::NotifyRotationChange(const List& sprites, const Sprite& selectedSprite, float delta) const {
  ForOthers(sprites, selectedSprite, Turn::AsRotated, [&](SpriteViewModelBase& x, double) {
    x.Rotation(x.Rotation() - delta);
    x.RenderSprite(x.RelativePositionToSwapChain());
  });
}

void SelectionSprites::NotifyManipulationChange(const List& sprites, const Sprite& selectedSprite, float deltaScale,
                                                float rotation, float moveX, float moveY) const {
  if (deltaScale == 0 || !std::isfinite(deltaScale)) return;
  ForOthers(sprites, selectedSprite, Turn::AsRotated, [&](SpriteViewModelBase& x, double) {
    // A scale of 0.9 on a width of 200 gives dw = 20: the width becomes 180 and the left edge
    // moves in by 10.
    const float f = 1 - deltaScale;
    float dw = f * x.Width();
    float dh = f * x.Height();
    x.Rotation(rotation + x.Rotation());
    // If either side would get too small, both keep their size, which preserves the proportions.
    // The turn above has already been applied and stays.
    if (x.MinSpriteSize() > x.Width() - dw || x.MinSpriteSize() > x.Height() - dh) dw = dh = 0;
    x.Width(x.Width() - dw);
    x.Height(x.Height() - dh);
    // Also true for a deltaScale of exactly 1, so a pure drag moves the sprites.
    if (dw == 0 && dh == 0) {
      x.CanvasLeft(x.CanvasLeft() + moveX);
      x.CanvasTop(x.CanvasTop() + moveY);
    } else {
      // A step that scales keeps the centre and does not move.
      x.CanvasTop(x.CanvasTop() + dh * 0.5);
      x.CanvasLeft(x.CanvasLeft() + dw * 0.5);
    }
    x.RenderSprite(x.RelativePositionToSwapChain());
  });
}

}  // namespace LumivaPro::Editor
