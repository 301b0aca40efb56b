#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "editor/workspace/settings/SettingBase.h"
#include "editor/workspace/settings/SettingProperty.h"

namespace LumivaPro::Editor {

// A setting item: a text shown as it is.
class SimpleSetting : public SettingBase {
 public:
  SimpleSetting();
  ~SimpleSetting() override;

  const Text& SimpleValue() const { return simpleValue_; }
  void SimpleValue(Text value) { SetProperty(simpleValue_, std::move(value), "SimpleValue"); }

  // Takes the record's text, with notice only; no call back.
  void Update(const SettingProperty& property);

  SettingTypeEnum SettingType() const override { return SettingTypeEnum::Simple; }

 private:
  Text simpleValue_;
};

}  // namespace LumivaPro::Editor
