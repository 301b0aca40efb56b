/*
 * Holds a chosen item, the list to pick from and an extra text. Setting the choice runs the
 * inherited change handler; setting the list or the text only raises a property notice.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "editor/workspace/settings/SettingBase.h"
#include "platform/runtime/Value.h"

namespace LumivaPro::Editor {

// A setting item: a choice from a list.
class SelectorSetting : public SettingBase {
 public:
  using Items = std::shared_ptr<Platform::Runtime::ObservableCollection<Platform::Runtime::Value>>;
  SelectorSetting();
  ~SelectorSetting() override;

  const Platform::Runtime::Value& CurrentItem() const { return currentItem_; }
  // Setting the same item again still runs the handler. Nothing here checks that the item is in
  // the list.
  void CurrentItem(Platform::Runtime::Value value) { SetValueAndCallBack(currentItem_, std::move(value), "CurrentItem"); }
  const Items& Collection() const { return collection_; }
  // Compared by identity: a list is no value.
  void Collection(Items value);
  const Text& AdditionalInfo() const { return additionalInfo_; }
  void AdditionalInfo(Text value) { SetProperty(additionalInfo_, std::move(value), "AdditionalInfo"); }

  SettingTypeEnum SettingType() const override { return SettingTypeEnum::Selector; }

 private:
  Platform::Runtime::Value currentItem_;
  Items collection_;
  Text additionalInfo_;
};

}  // namespace LumivaPro::Editor
