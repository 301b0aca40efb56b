/*
 * Holds three floats, each stored and reported on its own through the base's change handler.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "editor/workspace/settings/SettingBase.h"

namespace LumivaPro::Editor {

// A setting item: the eraser's size, opacity and hardness.
class EraseSetting : public SettingBase {
 public:
  EraseSetting();
  ~EraseSetting() override;

  float SizeValue() const { return sizeValue_; }
  // The handler runs even when the same size is set again; only the property notice depends on a
  // change.
  void SizeValue(float value) { SetValueAndCallBack(sizeValue_, value, "SizeValue"); }
  float OpacityValue() const { return opacityValue_; }
  void OpacityValue(float value) { SetValueAndCallBack(opacityValue_, value, "OpacityValue"); }
  float HardnessValue() const { return hardnessValue_; }
  void HardnessValue(float value) { SetValueAndCallBack(hardnessValue_, value, "HardnessValue"); }

  SettingTypeEnum SettingType() const override { return SettingTypeEnum::Erase; }

 private:
  // All three are 0 until set, and no range is enforced here.
  float sizeValue_ = 0.0f;
  float opacityValue_ = 0.0f;
  float hardnessValue_ = 0.0f;
};

}  // namespace LumivaPro::Editor
