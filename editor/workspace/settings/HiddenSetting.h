#pragma once

#include "editor/workspace/settings/SimpleSetting.h"

namespace LumivaPro::Editor {

// A simple setting the panel keeps out of sight.
class HiddenSetting : public SimpleSetting {
 public:
  HiddenSetting();
  ~HiddenSetting() override;

  SettingTypeEnum SettingType() const override { return SettingTypeEnum::Hidden; }
};

}  // namespace LumivaPro::Editor
