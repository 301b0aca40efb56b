/*
 * Forwards the Save and Cancel buttons of the settings panel to the view model, which is also the
 * data context of the markup. The click handlers exist while the view is loaded and look up the
 * view model at the moment of the click, so a model replaced in between is the one that gets the
 * call. Saving runs as a coroutine whose errors are logged; cancelling is a direct call.
 */
#include "pages/Views/AppSettingsExplorers/UserSettingsView.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/LogManager.h"

namespace LumivaPro::Views::AppSettingsExplorers {

using namespace Platform::UI;

namespace {

// Takes the pointer by value, so the coroutine's frame owns a share of the view model and the save
// can finish after the view is gone. A reference could dangle after the first wait.
Platform::Threading::FireAndForget Save(std::shared_ptr<UserSettingsView::ViewModel_t> vm) {
  try {
    co_await vm->OnSaveClick();
  } catch (...) {
    // Nobody awaits the result, so a failed save is logged here.
    Managers::LogManager::LogError(std::current_exception());
  }
}

}  // namespace

PLATFORM_UI_PROPERTY_REGISTRATION(UserSettingsView, std::shared_ptr<UserSettingsView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<UserSettingsView::ViewModel_t>(), [](DependencyObject& d, const auto& args) {
                                    // Keeps the data context equal to the property, also when the
                                    // model is set to null.
                                    static_cast<UserSettingsView&>(d).DataContext(args.NewValue());
                                  }))

std::shared_ptr<UserSettingsView> UserSettingsView::Create() {
  auto view = std::make_shared<UserSettingsView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/AppSettingsExplorers/UserSettingsView.xaml");
  // The parts exist once the markup is loaded, so these lookups must follow LoadComponent.
  view->save_ = XamlReader::GetPart<ButtonBase>(*view, "SaveButton");
  view->cancel_ = XamlReader::GetPart<ButtonBase>(*view, "CancelButton");
  return view;
}

std::shared_ptr<UserSettingsView::ViewModel_t> UserSettingsView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void UserSettingsView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

void UserSettingsView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Without the guard, two loaded notices in a row would attach the handlers twice, and one click
  // would save twice.
  if (!save_ || loaded == attached_) return;
  attached_ = loaded;
  if (!loaded) {
    // Uses the tokens from the last load; a later load stores new ones.
    save_->Click.remove(saveToken_);
    cancel_->Click.remove(cancelToken_);
    return;
  }
  // Both handlers share this weak pointer, as the view owns the buttons that hold them.
  std::weak_ptr<UserSettingsView> weak = std::static_pointer_cast<UserSettingsView>(shared_from_this());
  saveToken_ = save_->Click.add([weak](const auto&, auto&) {
    auto self = weak.lock();
    // A view that is gone or has no model makes the click do nothing.
    if (auto vm = self ? self->ViewModel() : nullptr) Save(vm);
  });
  cancelToken_ = cancel_->Click.add([weak](const auto&, auto&) {
    auto self = weak.lock();
    if (auto vm = self ? self->ViewModel() : nullptr) vm->OnCancelClick();
  });
}

}  // namespace LumivaPro::Views::AppSettingsExplorers

// Registers the factory, so a view made by type also goes through Create and has its buttons
// found.
PLATFORM_TYPE(LumivaPro::Views::AppSettingsExplorers::UserSettingsView) {
  using V = LumivaPro::Views::AppSettingsExplorers::UserSettingsView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
