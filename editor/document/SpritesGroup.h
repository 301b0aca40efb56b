#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/ObservableCollection.h"
#include "platform/security/Guid.h"
#include "platform/ui/core/Point.h"
#include "platform/ui/core/Thickness.h"
#include "shell/BindableBase.h"

namespace LumivaPro::Editor {

class SpriteViewModelBase;

// One row of the layer list and the unit of grouping: its member sprites (top first) and the
// frame that encloses them, which moves, resizes and turns them as a whole. Lengths are canvas
// view units. Every operation takes an optional list of sprites to act on (the multi-selection);
// without one the group's own sprites are used.
class SpritesGroup : public Lumiva::BindableBase {
 public:
  using Sprite = std::shared_ptr<SpriteViewModelBase>;
  using SpriteList = Platform::Runtime::ObservableCollection<Sprite>;
  using List = std::shared_ptr<SpriteList>;

  Platform::Security::Guid GroupId() const { return groupId_; }
  void GroupId(Platform::Security::Guid value) { groupId_ = value; }
  const std::optional<std::string>& GroupTitle() const { return groupTitle_; }
  void GroupTitle(std::optional<std::string> value) { SetProperty(groupTitle_, std::move(value), "GroupTitle"); }
  const std::optional<std::string>& LayerTitle() const { return layerTitle_; }
  void LayerTitle(std::optional<std::string> value) { SetProperty(layerTitle_, std::move(value), "LayerTitle"); }
  bool IsAvailable() const { return isAvailable_; }
  void IsAvailable(bool value) { SetProperty(isAvailable_, value, "IsAvailable"); }
  bool IsChecked() const { return isChecked_; }
  // Also shows the row's border: 1 on every side when checked, 0 when not.
  void IsChecked(bool value);
  const Platform::UI::Thickness& BorderThickness() const { return borderThickness_; }
  void BorderThickness(Platform::UI::Thickness value) { SetProperty(borderThickness_, value, "BorderThickness"); }
  const List& Sprites() const { return sprites_; }
  void Sprites(List value) { sprites_ = std::move(value); }
  const std::shared_ptr<Platform::Runtime::Object>& Settings() const { return settings_; }
  void Settings(std::shared_ptr<Platform::Runtime::Object> value) { settings_ = std::move(value); }
  bool IsUpdated() const { return isUpdated_; }
  void IsUpdated(bool value) { isUpdated_ = value; }

  // ---- the frame ----
  double CanvasLeft() const { return canvasLeft_; }
  void CanvasLeft(double value) { SetProperty(canvasLeft_, value, "CanvasLeft"); }
  double CanvasTop() const { return canvasTop_; }
  void CanvasTop(double value) { SetProperty(canvasTop_, value, "CanvasTop"); }
  double CanvasRight() const { return canvasRight_; }
  void CanvasRight(double value) { SetProperty(canvasRight_, value, "CanvasRight"); }
  double CanvasBottom() const { return canvasBottom_; }
  void CanvasBottom(double value) { SetProperty(canvasBottom_, value, "CanvasBottom"); }
  double Width() const { return width_; }
  void Width(double value) { SetProperty(width_, value, "Width"); }
  double Height() const { return height_; }
  void Height(double value) { SetProperty(height_, value, "Height"); }
  // Degrees.
  float Rotation() const { return rotation_; }
  void Rotation(float value) { SetProperty(rotation_, value, "Rotation"); }
  double Radian() const { return rotation_ * 0.017453292519943295; }
  float MinSpriteSize() const { return 10.0F; }
  Platform::UI::Point TopLeftPoint() const { return topLeftPoint_; }
  void TopLeftPoint(Platform::UI::Point value) { topLeftPoint_ = value; }
  Platform::UI::Point TopRightPoint() const { return topRightPoint_; }
  void TopRightPoint(Platform::UI::Point value) { topRightPoint_ = value; }
  Platform::UI::Point LeftBottomPoint() const { return leftBottomPoint_; }
  void LeftBottomPoint(Platform::UI::Point value) { leftBottomPoint_ = value; }
  Platform::UI::Point RightBottomPoint() const { return rightBottomPoint_; }
  void RightBottomPoint(Platform::UI::Point value) { rightBottomPoint_ = value; }

  // ---- operations on the members ----
  // The frame becomes the box around the sprites' turned corners, unturned; each sprite is
  // disabled and, with `changeSelection`, its row (de)selected. An empty list changes nothing.
  void UpdatePoints(const List& selectedSprites, bool changeSelection, bool selectSprite);
  void UpdatePosition(float deltaTranslationX, float deltaTranslationY, const List& selectedSprites = nullptr);
  // The resizes take the frame's size before the step over its size after it (`deltaScale`) and
  // the handle's movement; they run after the frame itself changed. A `deltaScale` of 0 or not
  // finite changes nothing: the members would be divided by it.
  void UpdateRightWidth(float deltaScale, double deltaDistance, const List& selectedSprites = nullptr);
  void UpdateLeftWidth(float deltaScale, double previousCanvasLeft, float deltaDistance,
                       const List& selectedSprites = nullptr);
  void UpdateBottomHeight(float deltaScale, double deltaDistance, const List& selectedSprites = nullptr);
  void UpdateTopHeight(float deltaScale, double previousCanvasTop, float deltaDistance,
                       const List& selectedSprites = nullptr);
  // `spritePos` holds the new centre of each sprite, in list order; fewer centres than sprites is
  // an argument error before any sprite turns.
  void UpdateRotation(double rotationDelta, const std::vector<Platform::UI::Point>& spritePos,
                      const List& selectedSprites = nullptr);

 private:
  const List& Members(const List& selectedSprites) const { return selectedSprites ? selectedSprites : sprites_; }

  Platform::Security::Guid groupId_;
  std::optional<std::string> groupTitle_, layerTitle_;
  bool isAvailable_ = false, isChecked_ = false, isUpdated_ = false;
  Platform::UI::Thickness borderThickness_;
  List sprites_;
  std::shared_ptr<Platform::Runtime::Object> settings_;
  double canvasLeft_ = 0, canvasTop_ = 0, canvasRight_ = 0, canvasBottom_ = 0, width_ = 0, height_ = 0;
  float rotation_ = 0;
  Platform::UI::Point topLeftPoint_, topRightPoint_, leftBottomPoint_, rightBottomPoint_;
};

}  // namespace LumivaPro::Editor
