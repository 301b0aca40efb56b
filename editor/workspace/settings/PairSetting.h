/*
 * Keeps two optional texts, each with a setter that stores it and then runs the inherited change
 * handler.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "editor/workspace/settings/SettingBase.h"

namespace LumivaPro::Editor {

// A setting item: two texts edited together.
class PairSetting : public SettingBase {
 public:
  PairSetting();
  ~PairSetting() override;

  const Text& Value_1() const { return value1_; }
  void Value_1(Text value) { SetValueAndCallBack(value1_, std::move(value), "Value_1"); }
  const Text& Value_2() const { return value2_; }
  void Value_2(Text value) { SetValueAndCallBack(value2_, std::move(value), "Value_2"); }

  SettingTypeEnum SettingType() const override { return SettingTypeEnum::PairSetting; }

 private:
  // Both start without a value, which is distinct from holding an empty string.
  Text value1_;
  Text value2_;
};

}  // namespace LumivaPro::Editor
