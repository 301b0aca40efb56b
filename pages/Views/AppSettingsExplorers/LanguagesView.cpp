/*
 * Fills a list with language names and passes a clicked name to the view model. Setting the view
 * model rebuilds the list, and loading the view selects the current language and attaches the
 * click handler. After a click the selection is set back to what the view model reports, so the
 * list reflects the language in use and not the last click.
 */
#include "pages/Views/AppSettingsExplorers/LanguagesView.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/LogManager.h"

namespace LumivaPro::Views::AppSettingsExplorers {

using namespace Platform::UI;

// Unlike a plain data context, a change of model rebuilds the items in code.
PLATFORM_UI_PROPERTY_REGISTRATION(LanguagesView, std::shared_ptr<LanguagesView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<LanguagesView::ViewModel_t>(),
                                                   [](DependencyObject& d, const auto&) { static_cast<LanguagesView&>(d).Fill(); }))

std::shared_ptr<LanguagesView> LanguagesView::Create() {
  auto view = std::make_shared<LanguagesView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/AppSettingsExplorers/LanguagesView.xaml");
  view->list_ = XamlReader::GetPart<ListView>(*view, "LanguagesList");
  return view;
}

std::shared_ptr<LanguagesView::ViewModel_t> LanguagesView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void LanguagesView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

void LanguagesView::Fill() {
  // The property can be set on a view whose list part was not found; there is nothing to fill
  // then.
  if (!list_) return;
  list_->Items().Clear();
  // Adds the names without their codes, so a click later yields a name. With no view model the
  // list stays empty.
  if (auto vm = ViewModel())
    for (const auto& [name, code] : vm->Languages()) list_->Items().Add(Platform::Runtime::Value(name));
  SelectCurrent();
}

void LanguagesView::SelectCurrent() {
  auto vm = ViewModel();
  auto current = vm ? vm->CurrentLanguage() : std::nullopt;
  // An empty Value clears the selection when there is no model or no current language.
  list_->SelectedItem(current ? Platform::Runtime::Value(*current) : Platform::Runtime::Value());
}

void LanguagesView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Acts on real changes of state only, which keeps each add of the handler paired with one
  // remove.
  if (!list_ || loaded == attached_) return;
  attached_ = loaded;
  if (!loaded) {
    list_->ItemClick.remove(clickToken_);
    return;
  }
  // Selects again because the language may have changed while the view was unloaded.
  SelectCurrent();
  // Held weakly so that the list's handler doesn't keep the view that owns the list alive.
  std::weak_ptr<LanguagesView> weak = std::static_pointer_cast<LanguagesView>(shared_from_this());
  clickToken_ = list_->ItemClick.add([weak](const auto&, const ItemClickEventArgs& args) {
    auto self = weak.lock();
    // Items are added as strings; another type is ignored, because As would not fit it.
    if (!self || !args.ClickedItem().Is<std::string>()) return;
    auto name = args.ClickedItem().As<std::string>();
    if (!name.empty()) self->LanguagesList_ItemClick(std::move(name));
  });
}

Platform::Threading::FireAndForget LanguagesView::LanguagesList_ItemClick(std::string name) {
  // Keeps the view alive while the coroutine waits, as it may be closed before the user answers.
  auto self = shared_from_this();
  auto vm = ViewModel();
  if (!vm) co_return;
  try {
    co_await vm->LanguageItemClick(std::move(name));
  } catch (...) {
    // The error ends here, since no caller awaits this coroutine, and the selection below is still
    // restored.
    Managers::LogManager::LogError(std::current_exception());
  }
  // The choice applies at the next start: the list keeps showing the language in use.
  SelectCurrent();
}

}  // namespace LumivaPro::Views::AppSettingsExplorers

// Makes the view creatable by type and its ViewModel property settable by name.
PLATFORM_TYPE(LumivaPro::Views::AppSettingsExplorers::LanguagesView) {
  using V = LumivaPro::Views::AppSettingsExplorers::LanguagesView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
