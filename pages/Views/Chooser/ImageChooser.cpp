/*
 * Connects the chooser's menu, buttons and size changes to its view model while the control is
 * loaded. HookHandlers sets up the subscriptions; it runs on each load and again when the model is
 * replaced while loaded. Selection travels both ways: a menu click sets the model's SelectedModel,
 * and a change of that property makes ShowSelectedEntry mark the menu. Widths go from
 * OnSizeChanged through ForceSizeChangedCall to the model's ItemSize. Create has to fill in the
 * parts before the first load.
 */
#include "pages/Views/Chooser/ImageChooser.h"

#include <cmath>

#include "pages/Views/Chooser/ViewClicks.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/SizeChangedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"
#include "start/ItemsSizeChangeManager.h"
#include "start/chooser/ComputerUploadsViewModel.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(ImageChooser, std::shared_ptr<ImageChooser::ViewModel_t>, ImageChooserViewModel,
                                  PropertyMetadata(std::shared_ptr<ImageChooser::ViewModel_t>(),
                                                   [](DependencyObject& d, const auto& args) {
                                                     auto& view = static_cast<ImageChooser&>(d);
                                                     view.DataContext(args.NewValue());
                                                     // The PropertyChanged hook belongs to the previous
                                                     // model, so a swap while loaded hooks afresh. Before
                                                     // the load there is nothing to replace, and
                                                     // OnLoadedStateChanged will do the hooking.
                                                     if (view.loaded_) view.HookHandlers();
                                                   }))

std::shared_ptr<ImageChooser> ImageChooser::Create() {
  auto view = std::make_shared<ImageChooser>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/ImageChooser.xaml");
  view->menuPanel_ = XamlReader::GetPart<ListView>(*view, "MenuPanel");
  view->chooserControl_ = XamlReader::GetPart<ChooserItemView>(*view, "ChooserControl");
  view->nextBtn_ = XamlReader::GetPart<Button>(*view, "NextBtn");
  view->uploadBtn_ = XamlReader::GetPart<Button>(*view, "UploadBtn");
  view->closeBtn_ = XamlReader::GetPart<Button>(*view, "CloseBtn");
  return view;
}

std::shared_ptr<ImageChooser::ViewModel_t> ImageChooser::ImageChooserViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ImageChooserViewModelProperty());
}
void ImageChooser::ImageChooserViewModel(std::shared_ptr<ViewModel_t> value) {
  SetValue(ImageChooserViewModelProperty(), std::move(value));
}

void ImageChooser::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  loaded_ = loaded;
  if (!loaded) {
    hooks_.UnhookAll();
    hookedModel_.reset();
    Bindings().StopTracking();
    return;
  }
  Bindings().Update();
  HookHandlers();
  // The first layout may have come before the load.
  if (ActualWidth() > 0) OnSizeChanged(ActualWidth());
}

void ImageChooser::HookHandlers() {
  // Runs while hookedModel_ still holds the old model, whose PropertyChanged handler is among
  // those to remove; the member is replaced only afterwards.
  hooks_.UnhookAll();
  std::weak_ptr<ImageChooser> weak = std::static_pointer_cast<ImageChooser>(shared_from_this());
  // The menu shows the model's entry, and a click on the menu chooses one.
  hookedModel_ = ImageChooserViewModel();
  if (hookedModel_) {
    hooks_.Hook(hookedModel_->PropertyChanged(), [weak](const auto&, const auto& args) {
      if (auto self = weak.lock(); self && args.PropertyName() == "SelectedModel") self->ShowSelectedEntry();
    });
  }
  // Comes before the menu's own handler is hooked, so a selection event raised during this marking
  // is not written back to the model.
  ShowSelectedEntry();
  hooks_.Hook(menuPanel_->SelectionChanged, [weak](const auto&, const auto&) {
    auto self = weak.lock();
    auto model = self ? self->ImageChooserViewModel() : nullptr;
    const auto chosen = self ? self->menuPanel_->SelectedItem() : Platform::Runtime::Value();
    // With the upload page shown the menu has no selected item; the type test then fails and the
    // model keeps its entry.
    if (model && chosen.Is<ViewModel_t::Entry>()) model->SelectedModel(chosen.As<ViewModel_t::Entry>());
  });
  hooks_.Hook(SizeChanged, [weak](const auto&, const SizeChangedEventArgs& args) {
    if (auto self = weak.lock()) self->OnSizeChanged(args.NewSize().Width);
  });
  hooks_.Hook(nextBtn_->Click, [weak](const auto&, auto&) {
    auto self = weak.lock();
    auto model = self ? self->ImageChooserViewModel() : nullptr;
    if (model) RunViewClick(model->NextBtnClick());
  });
  hooks_.Hook(uploadBtn_->Click, [weak](const auto&, auto&) {
    if (auto self = weak.lock()) RunViewClick(self->UploadFromComputer());
  });
  hooks_.Hook(closeBtn_->Click, [weak](const auto&, auto&) {
    auto self = weak.lock();
    if (auto model = self ? self->ImageChooserViewModel() : nullptr) model->CloseControl();
  });
}

void ImageChooser::ShowSelectedEntry() {
  auto model = ImageChooserViewModel();
  const auto entry = model ? model->SelectedModel() : nullptr;
  const auto menu = model ? model->MenuCollection() : nullptr;
  // The upload entry is not in the menu: no menu entry is marked then.
  menuPanel_->SelectedItem(entry && menu && menu->Contains(entry) ? Platform::Runtime::Value(entry)
                                                                  : Platform::Runtime::Value());
}

// Stores both widths so that ForceSizeChangedCall can repeat the calculation without a new layout.
void ImageChooser::OnSizeChanged(double width) {
  chooserWidth_ = width;
  contentWidth_ = chooserControl_ ? chooserControl_->ActualWidth() : 0;
  ForceSizeChangedCall();
}

void ImageChooser::ForceSizeChangedCall() {
  auto model = ImageChooserViewModel();
  if (!model) return;
  // The column count follows the whole panel's width, while the cells share the width of the page
  // area alone.
  const double columns = Lumiva::AppManager::ItemsSizeChangeManager::Instance()->GetColumn(chooserWidth_);
  // A content width of 432 with 4 columns gives (432 − 8 − 32) ÷ 4 = 98. A content width of 0
  // gives −10 and zero columns give an infinite value; the test below drops both.
  const double size = (contentWidth_ - 8 - 8 * columns) / columns;
  // Before the first layout the widths are 0, which would give a negative size.
  if (std::isfinite(size) && size > 0) model->ItemSize(size);
}

Platform::Threading::Task<void> ImageChooser::UploadFromComputer() {
  // Keeps the view alive until the coroutine ends, since the click handler's own pointer is gone
  // once it returns.
  auto self = std::static_pointer_cast<ImageChooser>(shared_from_this());
  auto model = ImageChooserViewModel();
  if (!model) co_return;
  // Must come first: the cast below expects the upload page to be the one shown.
  model->SetUploadIsSelected();
  // Null when the shown page is of another kind; picking is then skipped and the first menu entry
  // is chosen.
  auto uploads = std::dynamic_pointer_cast<Lumiva::ViewModels::ComputerUploadsViewModel>(model->ShownPage());
  if (uploads) {
    auto picking = uploads->UploadFromComputer();
    co_await picking;
  }
  // Tests the collection, not the outcome of this pick: with pictures from an earlier pick still
  // there, cancelling stays on the upload page.
  if (uploads && !uploads->Collection()->Empty()) co_return;
  const auto menu = model->MenuCollection();
  // Goes to the model fetched before the wait, even if the view was given another one meanwhile.
  if (menu && !menu->Empty()) model->SelectedModel((*menu)[0]);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ImageChooser) {
  using V = LumivaPro::Views::ImageChooser;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ImageChooserViewModelProperty(), &V::ImageChooserViewModel,
                                 &V::ImageChooserViewModel);
}
