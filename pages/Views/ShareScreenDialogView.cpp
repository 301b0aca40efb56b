/*
 * Runs a share dialog from preparation to result. Init resets the choices, hands the picture to
 * the view model and starts a loading indicator. ShowAsync comes after it, since it opens the
 * model's SourceImage for the preview; it then makes the dialog visible and waits on tcs_ until
 * CloseView completes it. In between, the handlers attached while the dialog is loaded write the
 * user's choices to the model, and ShareAsync uploads through that model and closes the dialog on
 * success.
 */
#include "pages/Views/ShareScreenDialogView.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <utility>

#include "editor/workspace/MessageHelper.h"
#include "foundation/bitmap/BitmapBin.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/window/Window.h"
#include "shell/AppModel/RootGridPresenterExt.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using Platform::Threading::Task;
using ViewModel_t = ShareScreenDialogView::ViewModel_t;

namespace {

// A picture of more pixels opens at the share of its area that fits the limit.
constexpr double kShareAreaPercent = ShareScreenDialogView::DefaultPixelLimit * 100.0;

// Radio buttons of one name form one group across the process: each dialog names its own.
std::string OwnShareGroupName(const char* kind) {
  // One counter serves both kinds, so the first dialog gets "ShareScreenDialogView.Format.0" and
  // "ShareScreenDialogView.Kind.1". Being atomic, it gives no number twice even when threads
  // create dialogs at once.
  static std::atomic<std::uint64_t> next{0};
  return std::string("ShareScreenDialogView.") + kind + "." + std::to_string(next++);
}

}  // namespace

PLATFORM_UI_PROPERTY_REGISTRATION(ShareScreenDialogView, std::shared_ptr<ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::make_shared<ViewModel_t>(),
                                                   [](DependencyObject& d, const auto& args) {
                                                     auto& view = static_cast<ShareScreenDialogView&>(d);
                                                     // root_ is null until Create has looked up the
                                                     // parts; Create then assigns the first DataContext
                                                     // itself.
                                                     if (view.root_) view.root_->DataContext(args.NewValue());
                                                   }))

std::shared_ptr<ShareScreenDialogView> ShareScreenDialogView::Create() {
  auto view = std::make_shared<ShareScreenDialogView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/ShareScreenDialogView.xaml");
  auto& v = *view;
  v.root_ = XamlReader::GetPart<FrameworkElement>(v, "ShareRoot");
  v.close_ = XamlReader::GetPart<Button>(v, "Close");
  v.share_ = XamlReader::GetPart<Button>(v, "Share");
  v.userLink_ = XamlReader::GetPart<HyperlinkButton>(v, "UserLink");
  v.imageQuality_ = XamlReader::GetPart<Slider>(v, "ImageQuality");
  v.imageSize_ = XamlReader::GetPart<TextBlock>(v, "ImageSize");
  v.png_ = XamlReader::GetPart<RadioButton>(v, "Png");
  v.jpg_ = XamlReader::GetPart<RadioButton>(v, "Jpg");
  v.photo_ = XamlReader::GetPart<RadioButton>(v, "Photo");
  v.sticker_ = XamlReader::GetPart<RadioButton>(v, "Sticker");
  v.publicInfo_ = XamlReader::GetPart<ToggleSwitch>(v, "PublicInfo");
  v.freeToEditGrid_ = XamlReader::GetPart<FrameworkElement>(v, "FreeToEditGrid");
  v.freeToEdit_ = XamlReader::GetPart<CheckBox>(v, "FreeToEdit");
  v.imagePreview_ = XamlReader::GetPart<Image>(v, "ImagePreview");
  // Format and kind need separate groups, or choosing Photo would uncheck Png.
  const std::string format = OwnShareGroupName("Format");
  v.png_->GroupName(format);
  v.jpg_->GroupName(format);
  const std::string kind = OwnShareGroupName("Kind");
  v.photo_->GroupName(kind);
  v.sticker_->GroupName(kind);
  v.root_->DataContext(Platform::Runtime::Value(v.ViewModel()));
  v.Visibility(Visibility::Collapsed);
  return view;
}

ShareScreenDialogView::~ShareScreenDialogView() {
  // A dialog destroyed after Init but before ShowAsync ends its indicator here instead of leaving
  // it to run until the expiry.
  if (loading_) loading_->Cancel();
}

std::shared_ptr<ViewModel_t> ShareScreenDialogView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void ShareScreenDialogView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

std::shared_ptr<ShareScreenDialogView> ShareScreenDialogView::Self() {
  return std::static_pointer_cast<ShareScreenDialogView>(shared_from_this());
}

void ShareScreenDialogView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Without root_ the parts have not been looked up and Attach would dereference null pointers. A
  // repeated state is skipped so that no handler is added twice.
  if (!root_ || loaded == attached_) return;
  attached_ = loaded;
  if (loaded)
    Attach();
  else
    Detach();
}

void ShareScreenDialogView::Attach() {
  std::weak_ptr<ShareScreenDialogView> weak = Self();
  // Wraps a member function without parameters as an event handler. The weak pointer keeps the
  // parts, which the dialog owns, from owning the dialog in return.
  auto on = [weak](void (ShareScreenDialogView::*handler)()) {
    return [weak, handler](const auto&, auto&) {
      if (auto self = weak.lock()) ((*self).*handler)();
    };
  };
  photoToken_ = photo_->Checked.add(on(&ShareScreenDialogView::OnPhotoChecked));
  stickerToken_ = sticker_->Checked.add(on(&ShareScreenDialogView::OnStickerChecked));
  publicToken_ = publicInfo_->Toggled.add(on(&ShareScreenDialogView::OnPublicToggled));
  // Both format buttons share this handler; the sender tells which one was checked.
  auto format = [weak](const std::shared_ptr<Platform::Runtime::Object>& sender, auto&) {
    if (auto self = weak.lock()) self->OnFormatChecked(sender);
  };
  pngToken_ = png_->Checked.add(format);
  jpgToken_ = jpg_->Checked.add(format);
  qualityToken_ = imageQuality_->ValueChanged.add([weak](const auto&, RangeBaseValueChangedEventArgs& args) {
    if (auto self = weak.lock()) self->ApplySize(args.NewValue());
  });
  closeToken_ = close_->Click.add([weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->CloseView();
  });
  shareToken_ = share_->Click.add([weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->ShareAsync();
  });
  linkToken_ = userLink_->Click.add([weak](const auto&, auto&) {
    auto self = weak.lock();
    // The model is read at the click, so one set after loading is the one used.
    if (auto vm = self ? self->ViewModel() : nullptr) vm->OpenUserWebPage();
  });
}

// Removes the handlers and nothing more: an upload already running in ShareAsync goes on.
void ShareScreenDialogView::Detach() {
  photo_->Checked.remove(photoToken_);
  sticker_->Checked.remove(stickerToken_);
  publicInfo_->Toggled.remove(publicToken_);
  png_->Checked.remove(pngToken_);
  jpg_->Checked.remove(jpgToken_);
  imageQuality_->ValueChanged.remove(qualityToken_);
  close_->Click.remove(closeToken_);
  share_->Click.remove(shareToken_);
  userLink_->Click.remove(linkToken_);
}

void ShareScreenDialogView::Init(std::shared_ptr<Lumiva::IO::VFile> sourceFile, std::string hiddenTags,
                                 LumivaPro::Editor::CanvasSize size) {
  // This check and the one for the model come before any change, so an Init that fails in either
  // leaves the dialog as it was.
  if (!std::isfinite(size.Width) || !std::isfinite(size.Height) || !(size.Width > 0) || !(size.Height > 0))
    throw Platform::Runtime::ArgumentException("The picture to share has no size.", "size");
  auto vm = ViewModel();
  if (!vm) throw Platform::Runtime::InvalidOperationException("The share dialog has no model.");

  // Ends the indicator of an earlier Init, whose sources are about to be replaced.
  HideLoading();
  // The indicator goes by itself when no showing follows.
  loadingExpiry_.emplace();
  loadingExpiry_->CancelAfter(std::chrono::milliseconds(3000));
  try {
    loading_ = ::AppModel::RootGridPresenterLoadingExt::ShowLoadingUntilCanceled(Platform::Runtime::Value(),
                                                                                 loadingExpiry_->Token());
  } catch (const Platform::Runtime::Exception&) {
    // No shell presenter: there is nothing to show the indicator on.
  }

  photo_->IsChecked(true);
  png_->IsChecked(true);
  // Their handlers run also when they were checked before, or while the dialog is not loaded.
  OnPhotoChecked();
  OnFormatChecked(png_);

  // Has to be set before the slider moves: the slider's handler calls ApplySize, which would
  // otherwise work on the previous picture's size.
  vm->ImageQuality(std::make_shared<LumivaPro::Models::ImageQuality>(size));
  vm->SourceImage(std::move(sourceFile));
  vm->HiddenTags(std::move(hiddenTags));

  const double area = std::trunc(static_cast<double>(size.Width) * static_cast<double>(size.Height));
  // For 6000 × 4000, area is 24,000,000 and the share 419,430,400 / 24,000,000, about 17.48. The
  // slider shows 17, and ApplySize gets 17.48. A picture exactly at the limit keeps 100.
  const double percentage = area > static_cast<double>(DefaultPixelLimit) ? kShareAreaPercent / area : 100.0;
  imageQuality_->Value(std::trunc(percentage));
  // The size follows the exact share, not the slider's whole number.
  ApplySize(percentage);
}

void ShareScreenDialogView::ApplySize(double percentage) {
  auto vm = ViewModel();
  // The slider can move before the model has an ImageQuality; there is no size to work out then.
  if (!vm || !vm->ImageQuality()) return;
  vm->ImageQuality()->CalculateSize(static_cast<float>(percentage));
  imageSize_->Text(vm->ImageQuality()->ToString());
}

void ShareScreenDialogView::OnStickerChecked() {
  auto vm = ViewModel();
  if (!vm) return;
  // A sticker is always public.
  vm->IsPublic(true);
  publicInfo_->IsOn(true);
  publicInfo_->IsEnabled(false);
  // Switching publicInfo_ on can run OnPublicToggled, which shows this grid, so hiding it has to
  // come afterwards.
  freeToEditGrid_->Visibility(Visibility::Collapsed);
  vm->IsSticker(true);
}

// Going back to a photo starts its choices afresh: public and free to edit are both on, even if
// the user had switched them off before choosing the sticker.
void ShareScreenDialogView::OnPhotoChecked() {
  auto vm = ViewModel();
  if (!vm) return;
  publicInfo_->IsEnabled(true);
  vm->IsPublic(true);
  publicInfo_->IsOn(true);
  freeToEditGrid_->Visibility(Visibility::Visible);
  freeToEdit_->IsChecked(true);
  vm->IsFTE(true);
  vm->IsSticker(false);
}

void ShareScreenDialogView::OnPublicToggled() {
  auto vm = ViewModel();
  if (!vm) return;
  const bool isOn = publicInfo_->IsOn();
  vm->IsPublic(isOn);
  freeToEditGrid_->Visibility(isOn ? Visibility::Visible : Visibility::Collapsed);
  // Switching off keeps the free-to-edit choice and the title as they are.
  if (isOn) vm->IsFTE(true);
}

void ShareScreenDialogView::OnFormatChecked(const std::shared_ptr<Platform::Runtime::Object>& sender) {
  auto vm = ViewModel();
  if (!vm) return;
  auto element = std::dynamic_pointer_cast<FrameworkElement>(sender);
  // PNG is the fallback: a sender that is null, not an element or not named "Jpg" selects it.
  vm->ImageType(element && element->Name() == "Jpg" ? Inkor::ImageType::Jpg : Inkor::ImageType::Png);
}

Task<ShareScreenDialogResult> ShareScreenDialogView::ShowAsync() {
  // Kept in the coroutine frame, this holds the dialog alive across both awaits.
  auto self = Self();
  if (self->tcs_) throw Platform::Runtime::InvalidOperationException("The share dialog is already showing.");
  auto vm = self->ViewModel();
  // Set before the first await, so a second call fails even while the preview is still loading.
  // IsShown therefore turns true before the dialog is visible.
  self->tcs_.emplace();
  // CloseView moves the source out of tcs_, so the task is taken while the source is still there.
  auto answer = self->tcs_->GetTask();
  std::exception_ptr failure;
  try {
    auto open = Lumiva::Bitmap::BitmapBin::OpenAsImageAsync(vm ? vm->SourceImage() : nullptr);
    auto preview = co_await open;
    if (!preview) throw Platform::Runtime::ArgumentException("The picture to share cannot be read.", "SourceImage");
    self->imagePreview_->Source(std::move(preview));
  } catch (...) {
    // Kept rather than thrown on at once, so that the indicator is hidden after a failure as well
    // as after a success.
    failure = std::current_exception();
  }
  self->HideLoading();
  if (failure) {
    // Clears the mark of a running showing, so a later ShowAsync can start after this failure.
    self->tcs_.reset();
    std::rethrow_exception(failure);
  }
  self->Visibility(Visibility::Visible);
  // The overlay lasts as long as overlay_ holds it, which is until CloseView resets it. Without a
  // current window the dialog shows with no overlay.
  if (auto window = Window::Current()) self->overlay_ = window->AddOverlay();
  co_return co_await answer;
}

// Also works with no showing pending: it then hides the dialog and records the result, with no
// task to complete.
void ShareScreenDialogView::CloseView(ShareScreenDialogResult result) {
  Visibility(Visibility::Collapsed);
  result_ = result;
  overlay_.reset();
  if (!tcs_) return;
  auto pending = std::move(*tcs_);
  // tcs_ is emptied before the result is set, because code resumed by the result may call
  // ShowAsync again and would be refused while tcs_ still had a value.
  tcs_.reset();
  pending.TrySetResult(result);
}

Platform::Threading::FireAndForget ShareScreenDialogView::ShareAsync() {
  auto self = Self();
  auto vm = self->ViewModel();
  // The disabled button marks a running upload, so a second call starts no other.
  if (!vm || !self->share_->IsEnabled()) co_return;
  self->share_->IsEnabled(false);
  std::optional<Platform::Threading::CancellationTokenSource> loading;
  try {
    // Held in a local, apart from loading_, so HideLoading does not touch it. The token sets no
    // time limit: the indicator stays until the upload has ended.
    loading = ::AppModel::RootGridPresenterLoadingExt::ShowLoadingUntilCanceled(
        Platform::Runtime::Value(), Platform::Threading::CancellationToken::None());
  } catch (const Platform::Runtime::Exception&) {
    // No shell presenter: there is nothing to show the indicator on.
  }
  bool shared = false;
  std::exception_ptr failure;
  try {
    auto upload = vm->Share();
    shared = co_await upload;
  } catch (...) {
    failure = std::current_exception();
  }
  if (loading) loading->Cancel();
  // Switched on after every outcome: a failed upload can be tried again, and the next showing
  // finds the button ready.
  self->share_->IsEnabled(true);
  if (shared) {
    self->CloseView(ShareScreenDialogResult::Share);
    co_return;
  }
  // A false result carries no exception, so one is made here and both kinds of failure reach the
  // user through the same message.
  if (!failure)
    failure = std::make_exception_ptr(Platform::Runtime::InvalidOperationException("The server did not take the upload."));
  LumivaPro::Editor::MessageHelper::ShowError(failure);
}

void ShareScreenDialogView::HideLoading() {
  // Cancelled first, as the indicator is ended through its source. With nothing loading this does
  // nothing, so Init and ShowAsync can call it without asking.
  if (loading_) loading_->Cancel();
  loading_.reset();
  loadingExpiry_.reset();
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ShareScreenDialogView) {
  using V = LumivaPro::Views::ShareScreenDialogView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  // The same name is passed twice: the parameter types pick the reading overload of ViewModel for
  // one and the writing overload for the other.
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
