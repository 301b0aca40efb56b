/*
 * Shows the photos of a FreeToEditViewModel, feeds searches, paging and selections back to it, and
 * keeps the cells square at the size it asks for. Loading the view subscribes to the events and
 * then starts the first load; unloading removes the subscriptions. The cell size makes a round
 * trip: a narrow width sets ItemSize on the model, whose change notice makes SizeCells resize the
 * cells. Replacing the view model moves the data context and, while the view is attached, the
 * model subscription too.
 */
#include "pages/Views/FreeToEditPhotosView.h"

#include <cmath>
#include <exception>
#include <utility>

#include "pages/Views/Chooser/ViewClicks.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/animation/VisualStateManager.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/SizeChangedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/layout/Panel.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/LogManager.h"
#include "shell/controls/IIncrementalListView.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using Lumiva::ViewModels::FreeToEditViewModel;

PLATFORM_UI_PROPERTY_REGISTRATION(FreeToEditPhotosView, std::shared_ptr<FreeToEditPhotosView::ViewModel_t>, FTEViewModel,
                                  PropertyMetadata(std::shared_ptr<FreeToEditPhotosView::ViewModel_t>(),
                                                   [](DependencyObject& d, const auto& args) {
                                                     auto& view = static_cast<FreeToEditPhotosView&>(d);
                                                     // During loading the part may not have been fetched
                                                     // yet; the property then keeps the value without
                                                     // passing it on here.
                                                     if (view.mainGrid_) view.mainGrid_->DataContext(args.NewValue());
                                                     // While the view is not attached nothing is watched,
                                                     // as Attach picks up the current model itself.
                                                     if (view.attached_) view.WatchModel(view.FTEViewModel());
                                                   }))

std::shared_ptr<FreeToEditPhotosView> FreeToEditPhotosView::Create() {
  auto view = std::make_shared<FreeToEditPhotosView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/FreeToEditPhotosView.xaml");
  view->mainGrid_ = XamlReader::GetPart<FrameworkElement>(*view, "mainGrid");
  view->searchBox_ = XamlReader::GetPart<Lumiva::UserControls::SearchTextBox>(*view, "FreeToEditSearchBox");
  view->photos_ = XamlReader::GetPart<ListViewBase>(*view, "FreeToEditPhotos");
  return view;
}

std::shared_ptr<FreeToEditPhotosView::ViewModel_t> FreeToEditPhotosView::FTEViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(FTEViewModelProperty());
}
void FreeToEditPhotosView::FTEViewModel(std::shared_ptr<ViewModel_t> value) {
  SetValue(FTEViewModelProperty(), std::move(value));
}

std::shared_ptr<FreeToEditPhotosView> FreeToEditPhotosView::Self() {
  return std::static_pointer_cast<FreeToEditPhotosView>(shared_from_this());
}

void FreeToEditPhotosView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Skips a view whose parts are not fetched and a repeated state, so Attach and Detach strictly
  // alternate.
  if (!photos_ || loaded == attached_) return;
  attached_ = loaded;
  if (!loaded) {
    Detach();
    return;
  }
  Attach();
  // Started after Attach, so that an ItemSize change during the load already reaches the cells.
  LoadAsync();
}

void FreeToEditPhotosView::Attach() {
  std::weak_ptr<FreeToEditPhotosView> weak = Self();
  sizeToken_ = SizeChanged.add([weak](const auto&, const SizeChangedEventArgs& args) {
    if (auto self = weak.lock()) self->OnWidthChanged(args.NewSize().Width);
  });
  keyToken_ = searchBox_->KeyUp.add([weak](const auto&, KeyRoutedEventArgs& args) {
    auto self = weak.lock();
    // Only Enter starts a search; other keys just edit the text.
    if (!self || args.Key() != VirtualKey::Enter) return;
    if (auto vm = self->FTEViewModel()) RunViewClick(vm->Search(self->searchBox_->Text()));
  });
  selectionToken_ = photos_->SelectionChanged.add([weak](const auto& sender, const auto&) {
    if (auto self = weak.lock()) self->OnSelectionChanged(sender);
  });
  // Cells can appear after the size was set, for example when more photos arrive, so the size is
  // applied again after each layout.
  layoutToken_ = photos_->LayoutUpdated.add([weak](const auto&, const auto&) {
    if (auto self = weak.lock()) self->SizeCells();
  });
  WatchModel(FTEViewModel());
  // Paging is hooked only if the list supports it; Detach makes the same test before it removes
  // the token.
  if (auto incremental = std::dynamic_pointer_cast<CustomControl::IIncrementalListView>(photos_))
    moreToken_ = incremental->MoreItemsRequested().add([weak](const auto&, const auto&) {
      auto self = weak.lock();
      if (auto vm = self ? self->FTEViewModel() : nullptr) RunViewClick(vm->LoadMoreItems());
    });
}

void FreeToEditPhotosView::Detach() {
  SizeChanged.remove(sizeToken_);
  searchBox_->KeyUp.remove(keyToken_);
  photos_->SelectionChanged.remove(selectionToken_);
  photos_->LayoutUpdated.remove(layoutToken_);
  // Passing null only drops the current subscription.
  WatchModel(nullptr);
  if (auto incremental = std::dynamic_pointer_cast<CustomControl::IIncrementalListView>(photos_))
    incremental->MoreItemsRequested().remove(moreToken_);
}

// Moves the one model subscription to another model. The old handler goes first, because
// modelToken_ has room for a single token and belongs to the model in watched_.
void FreeToEditPhotosView::WatchModel(const std::shared_ptr<ViewModel_t>& model) {
  if (auto watched = watched_.lock()) watched->PropertyChanged().remove(modelToken_);
  // Held weakly, so watching does not prolong the model's life; a model already gone needs no
  // removal.
  watched_ = model;
  if (!model) return;
  std::weak_ptr<FreeToEditPhotosView> weak = Self();
  modelToken_ = model->PropertyChanged().add([weak](const auto&, const Platform::Runtime::PropertyChangedEventArgs& args) {
    if (auto self = weak.lock(); self && args.PropertyName() == "ItemSize") self->SizeCells();
  });
  // The new model may have a size of its own, and no change notice is sent for it just because it
  // is now watched.
  SizeCells();
}

void FreeToEditPhotosView::SizeCells() {
  auto vm = FTEViewModel();
  const auto& panel = photos_->ItemsPanelRoot();
  // The panel is null until the list has built it; a later layout update then sizes the cells.
  if (!vm || !panel) return;
  const double size = vm->ItemSize();
  // Setting a size a cell already has changes nothing, so the layout this starts settles.
  for (const auto& child : panel->Children())
    if (auto cell = std::dynamic_pointer_cast<FrameworkElement>(child)) {
      cell->Width(size);
      cell->Height(size);
    }
}

void FreeToEditPhotosView::GoToViewModelState(bool useTransitions) {
  if (auto vm = FTEViewModel()) VisualStateManager::GoToState(Self(), vm->VisualState(), useTransitions);
}

Platform::Threading::FireAndForget FreeToEditPhotosView::LoadAsync() {
  // Holds the view until the load has ended, even if it is unloaded in between.
  auto self = Self();
  // The layout (the list's selection mode among it) is right while the first load runs, and
  // after a load that failed.
  self->GoToViewModelState(false);
  // This same model is awaited to the end, while the state afterwards is read from whichever model
  // is set by then.
  auto vm = self->FTEViewModel();
  if (!vm) co_return;
  std::exception_ptr failure;
  try {
    auto init = vm->InitFreeToEditIfNeeded();
    co_await init;
  } catch (...) {
    failure = std::current_exception();
  }
  // A failed load leaves the list empty; the next showing tries again.
  if (failure) Managers::LogManager::LogError(failure);
  self->GoToViewModelState(true);
}

void FreeToEditPhotosView::OnWidthChanged(double width) {
  auto vm = FTEViewModel();
  if (!vm || width > NarrowWidth) return;
  // A width of 300 gives (300 - 2 - 4) / 2 = 147 for each cell. At 6 or less the result is not
  // positive and the old size stays.
  const double size = (width - 2 - 4) / 2;
  if (std::isfinite(size) && size > 0) vm->ItemSize(size);
}

void FreeToEditPhotosView::OnSelectionChanged(const std::shared_ptr<Platform::Runtime::Object>& sender) {
  auto list = std::dynamic_pointer_cast<ListViewBase>(sender);
  auto vm = FTEViewModel();
  if (!list || !vm) return;
  // With multiple selection the whole current selection is handed over, not just the change, and
  // it stays visible in the list.
  if (list->SelectionMode() == ListViewSelectionMode::Multiple) {
    vm->AddToCollection(list->SelectedItems());
    return;
  }
  const auto selected = list->SelectedItem();
  // If clearing the selection below raises this event again, no photo is selected any more, so the
  // type test fails and the model is not called a second time.
  if (selected.Is<FreeToEditViewModel::Photo>()) vm->SelectedItem(selected.As<FreeToEditViewModel::Photo>());
  // The same photo can be clicked again.
  list->SelectedIndex(-1);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::FreeToEditPhotosView) {
  using V = LumivaPro::Views::FreeToEditPhotosView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::FTEViewModelProperty(), &V::FTEViewModel, &V::FTEViewModel);
}
