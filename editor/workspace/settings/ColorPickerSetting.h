/*
 * Holds a colour choice as a flag and two shared brushes. Setting a brush stores it and then runs
 * the base's change handler, while setting the flag only raises a property notice.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "editor/workspace/settings/SettingBase.h"
#include "platform/ui/media/SolidColorBrush.h"

namespace LumivaPro::Editor {

// A setting item: a colour, or the two stops of a gradient.
class ColorPickerSetting : public SettingBase {
 public:
  using Brush = std::shared_ptr<Platform::UI::SolidColorBrush>;
  ColorPickerSetting();
  ~ColorPickerSetting() override;

  bool IsColor() const { return isColor_; }
  void IsColor(bool value) { SetProperty(isColor_, value, "IsColor"); }
  const Brush& FirstGradientStop() const { return firstGradientStop_; }
  // Null is stored like any other brush. Recolouring a brush already held here goes through no
  // setter, so the handler does not run for it.
  void FirstGradientStop(Brush value) { SetValueAndCallBack(firstGradientStop_, std::move(value), "FirstGradientStop"); }
  const Brush& SecondGradientStop() const { return secondGradientStop_; }
  void SecondGradientStop(Brush value) { SetValueAndCallBack(secondGradientStop_, std::move(value), "SecondGradientStop"); }

  SettingTypeEnum SettingType() const override { return SettingTypeEnum::ColorPicker; }

 private:
  bool isColor_ = false;
  Brush firstGradientStop_;
  Brush secondGradientStop_;
};

}  // namespace LumivaPro::Editor
