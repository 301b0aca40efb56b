#pragma once

#include <optional>
#include <string>

#include "shell/BindableBase.h"

namespace LumivaPro::Editor {

// A small bindable choice of the tool settings: a text alignment (an icon key and a title key)
// or an installed font (its display name and its "address#family" source). Each setter notifies
// its own name, only on a change.
class SettingItemHelper : public Lumiva::BindableBase {
 public:
  using Text = std::optional<std::string>;

  SettingItemHelper() = default;
  SettingItemHelper(Text icon, Text settingTitleKey, bool isFromShop = false)
      : icon_(std::move(icon)), settingTitleKey_(std::move(settingTitleKey)), isFromShop_(isFromShop) {}

  const Text& Icon() const { return icon_; }
  void Icon(Text value) { SetProperty(icon_, std::move(value), "Icon"); }
  const Text& SettingTitleKey() const { return settingTitleKey_; }
  void SettingTitleKey(Text value) { SetProperty(settingTitleKey_, std::move(value), "SettingTitleKey"); }
  bool IsFromShop() const { return isFromShop_; }
  void IsFromShop(bool value) { SetProperty(isFromShop_, value, "IsFromShop"); }

 private:
  Text icon_;
  Text settingTitleKey_;
  bool isFromShop_ = false;
};

}  // namespace LumivaPro::Editor
