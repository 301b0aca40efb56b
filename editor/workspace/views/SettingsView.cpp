/*
 * Shows the view model's current settings as a page whose template a selector picks, and supplies
 * the fixed lists of choices for the pages' pickers. Loading, unloading and replacing the view
 * model all go through WatchViewModel, which moves the subscription to the right model. From there
 * ShowCurrentSettings fills the content, at once and again on each reported change of
 * CurrentSettings. The back button is passed on to the view model.
 */
#include "editor/workspace/views/SettingsView.h"

#include <utility>

#include "editor/document/SettingItemHelper.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/DataTemplateSelector.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

// The static local registers the property once, on first use. A new value runs WatchViewModel, so
// the subscription moves to the new model.
const DependencyProperty& SettingsView::ViewModelProperty() {
  static const auto& property = DependencyProperty::Register<std::shared_ptr<ViewModel_t>>(
      "Settings", typeid(SettingsView),
      PropertyMetadata(std::shared_ptr<ViewModel_t>(),
                       [](DependencyObject& d, const auto&) { static_cast<SettingsView&>(d).WatchViewModel(); }));
  return property;
}

std::shared_ptr<SettingsView> SettingsView::Create() {
  auto view = std::make_shared<SettingsView>();
  XamlReader::LoadComponent(*view, Address);
  view->backButton_ = XamlReader::GetPart<Button>(*view, "BackButton");
  view->content_ = XamlReader::GetPart<ContentControl>(*view, "SettingsContent");
  return view;
}

std::shared_ptr<SettingsView::ViewModel_t> SettingsView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void SettingsView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

void SettingsView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Loaded and Unloaded may repeat: the handler is attached once per load, whatever came before.
  loaded_ = loaded;
  if (backClick_) backButton_->Click.remove(*backClick_);
  backClick_.reset();
  // This runs before the early return and after loaded_ is set, so an unload drops the model's
  // subscription too.
  WatchViewModel();
  if (!loaded) {
    Bindings().StopTracking();
    return;
  }
  if (!Bindings().Tracking()) Bindings().Update();
  std::weak_ptr<SettingsView> weak = std::static_pointer_cast<SettingsView>(shared_from_this());
  backClick_ = backButton_->Click.add([weak](const Sender& sender, RoutedEventArgs& e) {
    if (auto self = weak.lock()) self->BackButton_Click(sender, e);
  });
}

// Moves the subscription from the old model to the current one. Before the load it finds loaded_
// false and subscribes to nothing, so a view model may be set early; the load then calls it again.
void SettingsView::WatchViewModel() {
  // The token belongs to watched_, the model it was obtained from; ViewModel() may already return
  // the new one.
  if (watched_ && settingsChanged_) watched_->PropertyChanged().remove(*settingsChanged_);
  settingsChanged_.reset();
  watched_ = loaded_ ? ViewModel() : nullptr;
  if (!watched_) return;
  std::weak_ptr<SettingsView> weak = std::static_pointer_cast<SettingsView>(shared_from_this());
  settingsChanged_ = watched_->PropertyChanged().add([weak](const auto&, const auto& args) {
    if (auto self = weak.lock(); self && args.PropertyName() == "CurrentSettings") self->ShowCurrentSettings();
  });
  // CurrentSettings may have been set before the subscription, and no notification would come for
  // that value.
  ShowCurrentSettings();
}

void SettingsView::ShowCurrentSettings() {
  Platform::Runtime::Value settings;
  if (watched_ && watched_->CurrentSettings()) settings = Platform::Runtime::Value(watched_->CurrentSettings());
  // Content that no page fits would show as its name: the panel shows nothing instead.
  const auto selector = content_->ContentTemplateSelector();
  // Without a selector, or when it picks no template, the value is emptied. Settings that are
  // already empty skip the test.
  if (!settings.IsEmpty() && (!selector || !ChooseTemplate(*selector, settings, content_))) settings = {};
  content_->Content(settings);
}

// The list is built on the first call, and later calls return the same collection, so a change
// made to it would show in every picker that uses it.
const std::shared_ptr<SettingsView::Choices>& SettingsView::BlendModes() {
  static const auto modes = [] {
    auto list = std::make_shared<Choices>();
    for (const char* name : {"Normal", "Screen", "Lighten", "Overlay", "Multiply", "Color Burn", "Soft Light",
                             "Hard Light", "Difference", "Exclusion"})
      list->Add(Platform::Runtime::Value(std::string(name)));
    return list;
  }();
  return modes;
}

const std::shared_ptr<SettingsView::Choices>& SettingsView::TextAlignments() {
  static const auto alignments = [] {
    auto list = std::make_shared<Choices>();
    for (const char* side : {"Left", "Center", "Right"}) {
      auto item = std::make_shared<Editor::SettingItemHelper>();
      // The side is joined into both keys: "Left" gives the title key "TextAlignmentLeft" and the
      // icon "NEditorTextAlignmentLeftIcon".
      item->SettingTitleKey(std::string("TextAlignment") + side);
      item->Icon(std::string("NEditorTextAlignment") + side + "Icon");
      list->Add(Platform::Runtime::Value(item));
    }
    return list;
  }();
  return alignments;
}

void SettingsView::BackButton_Click(const Sender&, RoutedEventArgs&) {
  if (auto vm = ViewModel()) vm->RequestBack();
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::SettingsView) {
  using V = LumivaPro::Views::SettingsView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
  // The markup's bindings read it by its accessor's name.
  type.Property("ViewModel", &V::ViewModel, &V::ViewModel);
}
