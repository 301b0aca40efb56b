/*
 * Holds a slider's number and its two whole-number bounds, each with a setter that announces the
 * change by name.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "editor/workspace/settings/SettingBase.h"

namespace LumivaPro::Editor {

// A setting item: a slider: a value between whole-number bounds.
class SliderSetting : public SettingBase {
 public:
  SliderSetting();
  ~SliderSetting() override;

  float Value() const { return value_; }
  // A change here also runs the item's call back, unlike the bounds, whose setters go through
  // SetProperty and only give notice.
  void Value(float value) { SetValueAndCallBack(value_, value, "Value"); }
  std::int32_t MinValue() const { return minValue_; }
  void MinValue(std::int32_t value) { SetProperty(minValue_, value, "MinValue"); }
  std::int32_t MaxValue() const { return maxValue_; }
  void MaxValue(std::int32_t value) { SetProperty(maxValue_, value, "MaxValue"); }

  SettingTypeEnum SettingType() const override { return SettingTypeEnum::Range; }

 private:
  float value_ = 0.0f;
  std::int32_t minValue_ = 0;
  std::int32_t maxValue_ = 0;
};

}  // namespace LumivaPro::Editor
