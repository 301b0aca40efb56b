#pragma once

#include "editor/workspace/settings/SettingBase.h"

namespace LumivaPro::Editor {

// A structural item that only groups its children.
class SettingNode : public SettingBase {
 public:
  SettingNode();
  ~SettingNode() override;
};

}  // namespace LumivaPro::Editor
