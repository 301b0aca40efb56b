/*
 * Keeps a bindable choice and the list's selection in step, in both directions. Selecting an entry
 * writes it to SelectedChoice, and setting SelectedChoice selects the matching entry. Both paths
 * share the following_ flag, so the change one of them makes does not start the other.
 */
#include "editor/workspace/views/SettingPicker.h"

#include <utility>

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY(SettingPicker, Platform::Runtime::Value, SelectedChoice,
                     PropertyMetadata(Platform::Runtime::Value(),
                                      [](DependencyObject& d, const auto&) { static_cast<SettingPicker&>(d).ShowChoice(); }))

SettingPicker::SettingPicker() {
  // The handler lives no longer than the list that raises it.
  SelectionChanged.add([this](const auto&, const SelectionChangedEventArgs& args) {
    // A change that only removes entries is ignored, so clearing the selection leaves
    // SelectedChoice as it was.
    if (following_ || args.AddedItems().empty()) return;
    following_ = true;
    SelectedChoice(SelectedItem());
    following_ = false;
  });
}

void SettingPicker::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  ListView::OnPropertyChanged(args);
  // A choice bound before the list's entries arrive is shown once they do.
  if (&args.Property() == &ItemsSourceProperty()) ShowChoice();
}

void SettingPicker::ShowChoice() {
  if (following_) return;
  following_ = true;
  const auto choice = SelectedChoice();
  // A choice the list does not hold clears the selection but stays in SelectedChoice, so a later
  // ItemsSource can still match it.
  SelectedItem(IndexOfItem(choice).has_value() ? choice : Platform::Runtime::Value());
  following_ = false;
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::SettingPicker) {
  using P = LumivaPro::Views::SettingPicker;
  type.Base<Platform::UI::ListView>();
  type.Factory([] { return std::make_shared<P>(); });
  Platform::UI::RegisterProperty(type, P::SelectedChoiceProperty(), &P::SelectedChoice, &P::SelectedChoice);
}
