/*
 * Chooses which sketches the list shows and routes a click to the matching call of the view model.
 * LoadExplorer awaits the explorer's load and then calls ShowSketchSources, so the choice rests on
 * the loaded state. The list is given a copy of the chosen source, which may hold styles, texts or
 * recent items, and SketchClicked tells these apart by class.
 */
#include "pages/Views/ElementExplorers/SketchExplorerView.h"

#include <string>

#include "platform/runtime/ObservableCollection.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"
#include "shell/recents/RecentItemData.h"

namespace LumivaPro::Views::ElementExplorers {

using Platform::Runtime::Value;

namespace {

// A list of its own holding the items of `source`, so that the explorer replacing or changing its
// lists later leaves the shown one as it was.
template <class List>
std::shared_ptr<Platform::Runtime::Object> CopyOfSketchSource(const List& source) {
  // A null source gives an empty list, not null.
  auto copy = std::make_shared<Platform::Runtime::ObservableCollection<Value>>();
  if (source)
    for (const auto& item : source->Items()) copy->Add(Value(item));
  return copy;
}

}  // namespace

Platform::Threading::Task<void> SketchExplorerView::LoadExplorer(std::shared_ptr<Explorer_t> explorer) {
  // The strong pointer keeps the view alive while the coroutine is suspended in the load.
  auto self = std::static_pointer_cast<SketchExplorerView>(shared_from_this());
  auto load = explorer->LoadAsync();
  co_await load;
  // The view model may have been replaced while the explorer loaded.
  if (auto vm = self->ViewModel(); vm && vm == explorer) self->ShowSketchSources(*vm);
}

void SketchExplorerView::ShowSketchSources(ViewModel_t& vm) {
  std::shared_ptr<Platform::Runtime::Object> shown;
  // The command flag counts for one showing and is reset here. With IsQuick false, IsCommand true
  // and three recents, the first load shows SketchItems; the next shows the three recents unless
  // the flag was set again. With no recents it falls through to the default sketches.
  if (vm.IsQuick() || vm.IsCommand()) {
    shown = CopyOfSketchSource(vm.SketchItems());
    vm.IsCommand(false);
  } else if (vm.RecentsSketch() && vm.RecentsSketch()->Count() > 0) {
    shown = CopyOfSketchSource(vm.RecentsSketch());
  } else {
    shown = CopyOfSketchSource(vm.DefaultSketches());
  }
  parentListView_->ItemsSource(Value(shown));
  // Only a quick start keeps a clicked style marked as selected; otherwise the list just reports
  // clicks.
  parentListView_->SelectionMode(vm.IsQuick() ? Platform::UI::ListViewSelectionMode::Single
                                              : Platform::UI::ListViewSelectionMode::None);
}

void SketchExplorerView::Attach() {
  OnItemClick(parentListView_, [weak = Weak()](const Value& clicked) {
    auto self = weak.lock();
    auto vm = self ? self->ViewModel() : nullptr;
    if (vm) self->RunClick([self, vm, clicked] { return self->SketchClicked(vm, clicked); });
  });
}

// The parameters are taken by value so that they live in the coroutine across its suspensions, and
// self does the same for the view.
Platform::Threading::Task<void> SketchExplorerView::SketchClicked(std::shared_ptr<ViewModel_t> vm, Value clicked) {
  auto self = shared_from_this();
  // Styles go to one of two calls depending on IsQuick, texts are default drawings, and recent
  // items are picked again. An item of another kind ends the task without a call.
  if (auto style = ClickedAs<ViewModel_t::Model>(clicked)) {
    auto pick = vm->IsQuick() ? vm->QuickItemSelected(style) : vm->ItemSelected(style);
    co_await pick;
  } else if (clicked.Is<std::string>()) {
    auto drawing = vm->OnDefaultItemSelected(clicked.As<std::string>());
    co_await drawing;
  } else if (auto recent = ClickedAs<Lumiva::AppManager::Recents::RecentItemData>(clicked)) {
    auto again = vm->ResentItemSelected(recent);
    co_await again;
  }
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::SketchExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::SketchExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
