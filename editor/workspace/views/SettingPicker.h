#pragma once

#include "platform/runtime/Value.h"
#include "platform/ui/lists/ListViewBase.h"

namespace LumivaPro::Views {

// The settings pages' picker of one choice from a fixed list (a blend mode, a text alignment):
// a list whose chosen entry is a property a page can bind two-way. It follows the list's
// selection, and an entry set from outside is selected when the list holds it.
class SettingPicker : public Platform::UI::ListView {
 public:
  SettingPicker();

  Platform::Runtime::Value SelectedChoice() const;
  void SelectedChoice(Platform::Runtime::Value value);
  static const Platform::UI::DependencyProperty& SelectedChoiceProperty();

 protected:
  void OnPropertyChanged(const Platform::UI::DependencyPropertyChangedEventArgs& args) override;

 private:
  void ShowChoice();

  bool following_ = false;
};

}  // namespace LumivaPro::Views
