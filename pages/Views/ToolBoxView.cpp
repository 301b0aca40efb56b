/*
 * Shows the tools in two lists that act as one selection, with the view model's SelectedTool
 * deciding what is marked. A click sets SelectedTool, and both a click and a change announced by
 * the view model end in ShowSelectedTool, which writes the selection back to the lists. One set of
 * hooks follows the lists and another the view model, so the view model can be swapped without
 * touching the list handlers.
 */
#include "pages/Views/ToolBoxView.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(ToolBoxView, std::shared_ptr<ToolBoxView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<ToolBoxView::ViewModel_t>(),
                                                   [](DependencyObject& d, const auto&) {
                                                     // Moves the watch to the new view model. Before the
                                                     // view is loaded this stops early, so the lists need
                                                     // not exist yet.
                                                     static_cast<ToolBoxView&>(d).WatchViewModel();
                                                   }))

std::shared_ptr<ToolBoxView> ToolBoxView::Create() {
  auto view = std::make_shared<ToolBoxView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/ToolBoxView.xaml");
  view->tools_ = XamlReader::GetPart<ListView>(*view, "ToolsListView");
  view->toggles_ = XamlReader::GetPart<ListView>(*view, "ToggleToolsListView");
  return view;
}

std::shared_ptr<ToolBoxView::ViewModel_t> ToolBoxView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void ToolBoxView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

void ToolBoxView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Set before WatchViewModel, which reads it: on unload that call just drops the view model's
  // hooks.
  loaded_ = loaded;
  hooks_.UnhookAll();
  WatchViewModel();
  if (!loaded) {
    Bindings().StopTracking();
    return;
  }
  std::weak_ptr<ToolBoxView> weak = std::static_pointer_cast<ToolBoxView>(shared_from_this());
  for (const auto& list : {tools_, toggles_})
    hooks_.Hook(list->ItemClick, [weak](const auto&, const ItemClickEventArgs& args) {
      if (auto self = weak.lock()) self->Tools_ItemClick(args.ClickedItem());
    });
}

void ToolBoxView::Tools_ItemClick(const Platform::Runtime::Value& item) {
  auto vm = ViewModel();
  // Anything that is not a tool is ignored. An empty tool pointer passes this test but selects
  // nothing.
  if (!vm || !item.Is<ViewModel_t::Tool>()) return;
  if (auto tool = item.As<ViewModel_t::Tool>()) vm->SelectedTool(std::move(tool));
  // A list applies its own selection after the click: the view model's word stands.
  ShowSelectedTool();
}

void ToolBoxView::WatchViewModel() {
  // Done before any return, so a replaced view model or an unloaded view gets no more updates.
  modelHooks_.UnhookAll();
  auto vm = ViewModel();
  if (!loaded_ || !vm) return;
  std::weak_ptr<ToolBoxView> weak = std::static_pointer_cast<ToolBoxView>(shared_from_this());
  modelHooks_.Hook(vm->PropertyChanged(), [weak](const auto&, const auto& args) {
    if (auto self = weak.lock(); self && args.PropertyName() == "SelectedTool") self->ShowSelectedTool();
  });
  // Catches up with a selection made before the hook was in place.
  ShowSelectedTool();
}

void ToolBoxView::ShowSelectedTool() {
  auto vm = ViewModel();
  const auto tool = vm ? vm->SelectedTool() : nullptr;
  for (const auto& list : {tools_, toggles_}) {
    // The list without the tool gets an empty value, which clears its old mark. A tool found in
    // toggles_ alone therefore unmarks tools_, and no tool clears both.
    const bool holds = tool && list->IndexOfItem(Platform::Runtime::Value(tool)).has_value();
    list->SelectedItem(holds ? Platform::Runtime::Value(tool) : Platform::Runtime::Value());
  }
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ToolBoxView) {
  using V = LumivaPro::Views::ToolBoxView;
  type.Base<Platform::UI::UserControl>();
  // Create fetches the two lists that the load handler uses unchecked.
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
