/*
 * Checks the typed address as the user edits it, shows the verdict in colour, and passes the
 * list's selection to the view model. Each text change starts CheckAddress, which awaits the
 * model's answer and writes it only if no newer check has begun. Loading hooks the size, text and
 * selection events; unloading drops them and stops the bindings. The page also sets the model's
 * cell size, but only at narrow widths.
 */
#include "pages/Views/Chooser/ImageURLView.h"

#include <cmath>

#include "pages/Views/Chooser/ViewClicks.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/SizeChangedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/SolidColorBrush.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(ImageURLView, std::shared_ptr<ImageURLView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<ImageURLView::ViewModel_t>(),
                                                   [](DependencyObject& d, const auto& args) {
                                                     static_cast<ImageURLView&>(d).DataContext(args.NewValue());
                                                   }))

std::shared_ptr<ImageURLView> ImageURLView::Create() {
  auto view = std::make_shared<ImageURLView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/ImageURLView.xaml");
  view->photosListView_ = XamlReader::GetPart<ListView>(*view, "PhotosListView");
  view->urlBox_ = XamlReader::GetPart<TextBox>(*view, "UrlBox");
  view->correctTextBlock_ = XamlReader::GetPart<TextBlock>(*view, "CorrectTextBlock");
  return view;
}

std::shared_ptr<ImageURLView::ViewModel_t> ImageURLView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void ImageURLView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

void ImageURLView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Clears the hooks on every call, so repeated loads do not stack handlers and start two checks
  // per keystroke.
  hooks_.UnhookAll();
  if (!loaded) {
    Bindings().StopTracking();
    return;
  }
  std::weak_ptr<ImageURLView> weak = std::static_pointer_cast<ImageURLView>(shared_from_this());
  hooks_.Hook(SizeChanged, [weak](const auto&, const SizeChangedEventArgs& args) {
    if (auto self = weak.lock()) self->OnSizeChanged(args.NewSize().Width);
  });
  // The first layout may have come before the load.
  OnSizeChanged(ActualWidth());
  hooks_.Hook(urlBox_->TextChanged, [weak](const auto&, auto&) {
    auto self = weak.lock();
    if (!self) return;
    std::string text = self->urlBox_->Text();
    // Clearing the box keeps the last verdict.
    if (text.empty()) return;
    // Kept in a member so that LastCheck can hand the running check to a caller that wants to
    // await it.
    self->lastCheck_ = self->CheckAddress(std::move(text));
    RunViewClick(self->lastCheck_);
  });
  hooks_.Hook(photosListView_->SelectionChanged, [weak](const auto&, const auto&) {
    auto self = weak.lock();
    if (auto model = self ? self->ViewModel() : nullptr) model->AddToCollection(self->photosListView_->SelectedItems());
  });
}

Platform::Threading::Task<void> ImageURLView::CheckAddress(std::string text) {
  // Holds the view through the co_await; the text box handler does not keep it alive that long.
  auto self = std::static_pointer_cast<ImageURLView>(shared_from_this());
  auto model = ViewModel();
  if (!model) co_return;
  // Each check takes the next number. If check 1 is still waiting when check 2 starts, checks_ is
  // 2, so the answer to 1 is dropped whichever order they finish in.
  const std::uint64_t check = ++checks_;
  auto checking = model->IsCorrectUrl(std::move(text));
  const bool correct = co_await checking;
  // Only the newest text speaks: an older answer arriving late would contradict it.
  if (check != self->checks_) co_return;
  self->correctTextBlock_->Text(correct ? CorrectText : IncorrectText);
  self->correctTextBlock_->Foreground(std::make_shared<SolidColorBrush>(
      correct ? Color::FromArgb(0xFF, 0x2E, 0xCD, 0x71) : Color::FromArgb(0xFF, 0xDE, 0x29, 0x29)));
}

void ImageURLView::OnSizeChanged(double width) {
  auto model = ViewModel();
  // Above 270 the model's ItemSize is left untouched; 270 itself is still handled here.
  if (!model || width > 270) return;
  // Two cells share the width after 24 is taken off: 264 gives (264 − 8 − 16) ÷ 2 = 120. A width
  // of 24 or less gives no positive size and is ignored.
  const double size = (width - 8 - 16) / 2;
  if (std::isfinite(size) && size > 0) model->ItemSize(size);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ImageURLView) {
  using V = LumivaPro::Views::ImageURLView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
