#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor/workspace/SettingTypeEnum.h"
#include "platform/runtime/ObservableCollection.h"
#include "shell/BindableBase.h"

namespace LumivaPro::Editor {

// An item of the tool settings' tree: a node when it has children (an empty list counts), else a
// leaf whose kind carries a value. The kinds' value setters call SettingValueChangedHandler.
// User-interface thread only.
class SettingBase : public Lumiva::BindableBase {
 public:
  using Text = std::optional<std::string>;
  using ChildList = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<SettingBase>>>;
  using ChangedHandler = std::function<void()>;

  SettingBase();
  ~SettingBase() override;

  const ChangedHandler& SettingValueChangedHandler() const { return settingValueChangedHandler_; }
  void SettingValueChangedHandler(ChangedHandler value) { settingValueChangedHandler_ = std::move(value); }

  const Text& SettingName() const { return settingName_; }
  void SettingName(Text value) { SetProperty(settingName_, std::move(value), "SettingName"); }
  const Text& SettingCollectionOrientation() const { return settingCollectionOrientation_; }
  void SettingCollectionOrientation(Text value) {
    SetProperty(settingCollectionOrientation_, std::move(value), "SettingCollectionOrientation");
  }
  const Text& SettingTitleKey() const { return settingTitleKey_; }
  void SettingTitleKey(Text value) { SetProperty(settingTitleKey_, std::move(value), "SettingTitleKey"); }
  bool IsEnable() const { return isEnable_; }
  void IsEnable(bool value) { SetProperty(isEnable_, value, "IsEnable"); }
  bool IsVisible() const { return isVisible_; }
  void IsVisible(bool value) { SetProperty(isVisible_, value, "IsVisible"); }
  const ChildList& Children() const { return children_; }
  void Children(ChildList value) { SetProperty(children_, std::move(value), "Children"); }
  const Text& Content() const { return content_; }
  void Content(Text value) { SetProperty(content_, std::move(value), "Content"); }

  // Read from the string table at every read, so a language change shows at the next binding.
  Text SettingTitle() const;
  virtual SettingTypeEnum SettingType() const { return SettingTypeEnum::SettingBase; }

 protected:
  // Stores with notice (only on a change), then calls back on every set.
  template <class T, class U>
  void SetValueAndCallBack(T& field, U&& value, const std::string& propertyName) {
    SetProperty(field, std::forward<U>(value), propertyName);
    CallBack();
  }
  void CallBack() const;

 private:
  ChangedHandler settingValueChangedHandler_;
  Text settingName_;
  Text settingCollectionOrientation_;
  Text settingTitleKey_;
  bool isEnable_ = false;
  bool isVisible_ = true;
  ChildList children_;
  Text content_;
};

}  // namespace LumivaPro::Editor
