#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "editor/workspace/settings/SettingBase.h"

namespace LumivaPro::Editor {

// A setting item: a switch, optionally one of a group of exclusive switches.
class ToggleSetting : public SettingBase {
 public:
  ToggleSetting();
  ~ToggleSetting() override;

  bool IsChecked() const { return isChecked_; }
  void IsChecked(bool value) { SetValueAndCallBack(isChecked_, value, "IsChecked"); }
  const Text& GroupName() const { return groupName_; }
  void GroupName(Text value) { SetProperty(groupName_, std::move(value), "GroupName"); }

  // Turns the switch on, as a tap on an exclusive switch does.
  void Action();

  SettingTypeEnum SettingType() const override { return SettingTypeEnum::Toggle; }

 private:
  bool isChecked_ = false;
  Text groupName_;
};

}  // namespace LumivaPro::Editor
