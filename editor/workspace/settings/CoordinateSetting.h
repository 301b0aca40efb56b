/*
 * Keeps an X and a Y coordinate with the icon texts of their buttons; each setter stores its value
 * and then runs the inherited change handler.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "editor/workspace/settings/SettingBase.h"

namespace LumivaPro::Editor {

// A setting item: a position moved by two pairs of arrow buttons.
class CoordinateSetting : public SettingBase {
 public:
  CoordinateSetting();
  ~CoordinateSetting() override;

  double CoordinateX() const { return coordinateX_; }
  // Each coordinate calls back by itself. Going from (0, 0) to (3, 4) by X and then Y runs the
  // handler twice, and the first time it sees (3, 0).
  void CoordinateX(double value) { SetValueAndCallBack(coordinateX_, value, "CoordinateX"); }
  double CoordinateY() const { return coordinateY_; }
  void CoordinateY(double value) { SetValueAndCallBack(coordinateY_, value, "CoordinateY"); }
  const Text& ButtonXIcon() const { return buttonXIcon_; }
  void ButtonXIcon(Text value) { SetValueAndCallBack(buttonXIcon_, std::move(value), "ButtonXIcon"); }
  const Text& ButtonYIcon() const { return buttonYIcon_; }
  void ButtonYIcon(Text value) { SetValueAndCallBack(buttonYIcon_, std::move(value), "ButtonYIcon"); }

  SettingTypeEnum SettingType() const override { return SettingTypeEnum::Coordinate; }

 private:
  double coordinateX_ = 0.0;
  double coordinateY_ = 0.0;
  Text buttonXIcon_;
  Text buttonYIcon_;
};

}  // namespace LumivaPro::Editor
