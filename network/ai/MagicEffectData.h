#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/json/Json.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/ui/core/Visibility.h"
#include "shell/BindableBase.h"

namespace LumivaPro::Network {

// One magic effect of the server settings.
class MagicEffectData : public Lumiva::BindableBase {
 public:
  using Text = std::optional<std::string>;
  using List = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<MagicEffectData>>>;

  Text title;
  // The preview image's address.
  Text icon;
  // The effect's name at the AI service.
  Text uid;

  bool Selected() const { return selected_; }
  // Stores the value and raises "SettingsCollapsed" and "SettingsVisiblity", changed or not.
  void Selected(bool value);
  Platform::UI::Visibility SettingsVisiblity() const;
  Platform::UI::Visibility SettingsCollapsed() const;

  // With no source, none; with an empty name, the first entry; else the first entry whose uid
  // matches the name ignoring (ASCII) case, or none.
  static std::shared_ptr<MagicEffectData> GetDetail(const List& source, const std::string& name);

  static const Platform::Json::Members<MagicEffectData>& JsonMembers();

 private:
  bool selected_ = false;
};

}  // namespace LumivaPro::Network
