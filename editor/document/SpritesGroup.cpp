/*
 * Carries a change of the group frame over to the sprites inside it. UpdatePoints works the other
 * way and derives the frame from the sprites' outermost corners; the remaining operations write
 * new positions, sizes or angles to the sprites and leave the frame alone. The resizes read the
 * frame's stored edges and rotation, so a caller changes the frame first and then passes the scale
 * and distance of that step.
 */
#include "editor/document/SpritesGroup.h"

#include <algorithm>
#include <cmath>

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/UiThread.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

namespace {

// The resizes divide by the scale. NaN compares unequal to 0 and passes the first test; isfinite
// stops it, along with the infinities.
bool IsUsableScale(float deltaScale) { return deltaScale != 0 && std::isfinite(deltaScale); }

// Has to follow the last change of position or size, since it reads both.
void SetMiddlePoint(SpriteViewModelBase& sprite) {
  sprite.MiddlePoint({sprite.CanvasLeft() + sprite.Width() * 0.5, sprite.CanvasTop() + sprite.Height() * 0.5});
}

// `o` is the sprite's offset from the frame's fixed edge; the result is how far the sprite's own
// edge moves towards it.
double ShiftTowardsEdge(double o, float deltaScale, double cosine, double halfDistance) {
  // The callers subtract this result. With the frame doubled (scale 0.5), no rotation and an
  // offset of 100 it is 100 - 200 = -100, so the sprite moves outwards to offset 200. The cosine
  // term is 0 for an unturned frame.
  return o - o / deltaScale - ((1 - cosine) * halfDistance) / deltaScale;
}

}  // namespace

// The flag is stored without a notification of its own; what a bound row sees is the border, whose
// setter goes through SetProperty.
void SpritesGroup::IsChecked(bool value) {
  isChecked_ = value;
  BorderThickness(Platform::UI::Thickness(value ? 1.0 : 0.0));
}

void SpritesGroup::UpdatePoints(const List& selectedSprites, bool changeSelection, bool selectSprite) {
  AssertUiThread();
  // A list that is given but empty also falls back to the group's own sprites here, unlike in
  // Members, which hands it back as it is.
  const List& list = selectedSprites && !selectedSprites->Empty() ? selectedSprites : sprites_;
  if (!list || list->Empty()) return;
  // The box starts from the first sprite's corners; starting from the old frame, min and max could
  // never shrink it.
  const auto& first = *(*list)[0];
  CanvasRight(first.MostRight());
  CanvasBottom(first.MostBottom());
  Rotation(0);
  CanvasLeft(first.MostLeft());
  CanvasTop(first.MostTop());
  for (const auto& sprite : *list) {
    if (changeSelection && sprite->LayerItemModel()) sprite->LayerItemModel()->IsSelected(selectSprite);
    sprite->IsEnabled(false);
    // Sprites spanning 10 to 50 and 30 to 120 leave left 10 and right 120, so a width of 110.
    CanvasLeft(std::min(sprite->MostLeft(), canvasLeft_));
    CanvasTop(std::min(sprite->MostTop(), canvasTop_));
    CanvasRight(std::max(sprite->MostRight(), canvasRight_));
    CanvasBottom(std::max(sprite->MostBottom(), canvasBottom_));
    Width(canvasRight_ - canvasLeft_);
    Height(canvasBottom_ - canvasTop_);
    sprite->MiddlePoint({std::abs(sprite->CanvasLeft() + sprite->Width() * 0.5),
                         std::abs(sprite->CanvasTop() + sprite->Height() * 0.5)});
  }
}

void SpritesGroup::UpdatePosition(float deltaTranslationX, float deltaTranslationY, const List& selectedSprites) {
  AssertUiThread();
  const List& list = Members(selectedSprites);
  if (!list) return;
  for (const auto& sprite : *list) {
    sprite->CanvasLeft(sprite->CanvasLeft() + deltaTranslationX);
    sprite->CanvasTop(sprite->CanvasTop() + deltaTranslationY);
    SetMiddlePoint(*sprite);
  }
}

void SpritesGroup::UpdateRightWidth(float deltaScale, double deltaDistance, const List& selectedSprites) {
  AssertUiThread();
  const List& list = Members(selectedSprites);
  if (!list || !IsUsableScale(deltaScale)) return;
  const double r = Radian();
  const double halfDistance = deltaDistance * 0.5;
  for (const auto& sprite : *list) {
    sprite->Width(sprite->Width() / deltaScale);
    const double left = sprite->CanvasLeft();
    // The frame's left edge stays put, so offsets from it scale like the widths: with a frame
    // going from 200 to 400, a 50 wide sprite at offset 100 becomes 100 wide at offset 200.
    sprite->CanvasLeft(left - ShiftTowardsEdge(left - canvasLeft_, deltaScale, std::cos(r), halfDistance));
    sprite->CanvasTop(sprite->CanvasTop() - std::sin(r) * halfDistance);
    SetMiddlePoint(*sprite);
  }
}

void SpritesGroup::UpdateLeftWidth(float deltaScale, double previousCanvasLeft, float deltaDistance,
                                   const List& selectedSprites) {
  AssertUiThread();
  const List& list = Members(selectedSprites);
  if (!list || !IsUsableScale(deltaScale)) return;
  const double r = Radian();
  const float h = deltaDistance * 0.5F;
  for (const auto& sprite : *list) {
    sprite->Width(sprite->Width() / deltaScale);
    // The offset is taken from the old left edge, scaled and laid off from the new one. Old left
    // 100, new left 0, width 100 to 200: a sprite at 150 goes to 50 / 0.5 + 0 = 100, still halfway
    // across.
    sprite->CanvasLeft((sprite->CanvasLeft() - previousCanvasLeft) / deltaScale + canvasLeft_);
    sprite->CanvasTop(h * std::sin(r) + sprite->CanvasTop());
    SetMiddlePoint(*sprite);
  }
}

void SpritesGroup::UpdateBottomHeight(float deltaScale, double deltaDistance, const List& selectedSprites) {
  AssertUiThread();
  const List& list = Members(selectedSprites);
  if (!list || !IsUsableScale(deltaScale)) return;
  // Cosine ignores the sign, so negating the angle only flips the sine term, the sideways move.
  const double r = -Radian();
  const double halfDistance = deltaDistance * 0.5;
  for (const auto& sprite : *list) {
    const double top = sprite->CanvasTop();
    sprite->CanvasTop(top - ShiftTowardsEdge(top - canvasTop_, deltaScale, std::cos(r), halfDistance));
    sprite->CanvasLeft(sprite->CanvasLeft() - halfDistance * std::sin(r));
    sprite->Height(sprite->Height() / deltaScale);
    SetMiddlePoint(*sprite);
  }
}

void SpritesGroup::UpdateTopHeight(float deltaScale, double previousCanvasTop, float deltaDistance,
                                   const List& selectedSprites) {
  AssertUiThread();
  const List& list = Members(selectedSprites);
  if (!list || !IsUsableScale(deltaScale)) return;
  const double r = Radian();
  const float h = deltaDistance * 0.5F;
  for (const auto& sprite : *list) {
    sprite->Height(sprite->Height() / deltaScale);
    sprite->CanvasTop((sprite->CanvasTop() - previousCanvasTop) / deltaScale + canvasTop_);
    sprite->CanvasLeft(-std::sin(r) * h + sprite->CanvasLeft());
    SetMiddlePoint(*sprite);
  }
}

void SpritesGroup::UpdateRotation(double rotationDelta, const std::vector<Platform::UI::Point>& spritePos,
                                  const List& selectedSprites) {
  AssertUiThread();
  const List& list = Members(selectedSprites);
  if (!list) return;
  if (spritePos.size() < list->Count())
    throw Platform::Runtime::ArgumentException("There is no centre for every sprite", "spritePos");
  const auto delta = static_cast<float>(rotationDelta);
  std::size_t i = 0;
  for (const auto& sprite : *list) {
    sprite->Rotation(sprite->Rotation() - delta);
    // A centre X of 100 with a width of 40 gives left 80. Surplus centres are never read.
    sprite->CanvasLeft(spritePos[i].X - sprite->Width() * 0.5);
    sprite->CanvasTop(spritePos[i].Y - sprite->Height() * 0.5);
    ++i;
  }
}

}  // namespace LumivaPro::Editor

// The names must equal the ones the setters pass to SetProperty, or a binding misses the change.
PLATFORM_TYPE(LumivaPro::Editor::SpritesGroup) {
  using G = LumivaPro::Editor::SpritesGroup;
  type.Base<Lumiva::BindableBase>();
  // What the group frame binds to.
  type.Property("CanvasLeft", static_cast<double (G::*)() const>(&G::CanvasLeft),
                static_cast<void (G::*)(double)>(&G::CanvasLeft));
  type.Property("CanvasTop", static_cast<double (G::*)() const>(&G::CanvasTop),
                static_cast<void (G::*)(double)>(&G::CanvasTop));
  type.Property("Width", static_cast<double (G::*)() const>(&G::Width), static_cast<void (G::*)(double)>(&G::Width));
  type.Property("Height", static_cast<double (G::*)() const>(&G::Height),
                static_cast<void (G::*)(double)>(&G::Height));
  type.Property("Rotation", static_cast<float (G::*)() const>(&G::Rotation),
                static_cast<void (G::*)(float)>(&G::Rotation));
  // What the layer list's rows bind to.
  type.Property("GroupTitle", &G::GroupTitle);
  type.Property("BorderThickness", &G::BorderThickness);
  type.Property("Sprites", &G::Sprites);
}
