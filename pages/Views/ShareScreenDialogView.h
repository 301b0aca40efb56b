#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "editor/document/CanvasSize.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Event.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/HyperlinkButton.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/ToggleSwitch.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/text/TextBlock.h"
#include "start/share/ShareScreenViewModel.h"

namespace LumivaPro::Views {

enum class ShareScreenDialogResult : std::int32_t { None = 0, Cancel = 1, Share = 2 };

// The editor's share dialog over the page: a preview of the finished picture, photo or sticker,
// public, free to edit, title, format and size, and the upload through its model. Dialogs that set
// no model of their own share one. One showing at a time; while shown the window counts it as an
// overlay. A refused or failed upload keeps it open and tells the user. User-interface thread.
class ShareScreenDialogView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Lumiva::ViewModels::ShareScreenViewModel;

  // Above these many pixels the default size shrinks to about this area.
  static constexpr std::int64_t DefaultPixelLimit = 4'194'304;

  static std::shared_ptr<ShareScreenDialogView> Create();
  ~ShareScreenDialogView() override;

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();
  ShareScreenDialogResult Result() const noexcept { return result_; }

  // Prepares the dialog for one picture: photo, PNG, the default size. A size that is not finite
  // and above 0 fails with an argument error, showing nothing.
  void Init(std::shared_ptr<Lumiva::IO::VFile> sourceFile, std::string hiddenTags, LumivaPro::Editor::CanvasSize size);
  // Shows the dialog and completes with how it closed. An undecodable picture fails it; a call
  // while the dialog shows fails with an invalid-operation error.
  Platform::Threading::Task<ShareScreenDialogResult> ShowAsync();
  void CloseView() { CloseView(ShareScreenDialogResult::Cancel); }
  void CloseView(ShareScreenDialogResult result);
  bool IsShown() const noexcept { return tcs_.has_value(); }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  std::shared_ptr<ShareScreenDialogView> Self();
  void Attach();
  void Detach();
  void ApplySize(double percentage);
  void OnPhotoChecked();
  void OnStickerChecked();
  void OnPublicToggled();
  void OnFormatChecked(const std::shared_ptr<Platform::Runtime::Object>& sender);
  Platform::Threading::FireAndForget ShareAsync();
  void HideLoading();

  std::optional<Platform::Threading::TaskCompletionSource<ShareScreenDialogResult>> tcs_;
  ShareScreenDialogResult result_ = ShareScreenDialogResult::None;
  std::optional<Platform::Threading::CancellationTokenSource> loading_;
  // Ends the indicator of Init when no showing follows.
  std::optional<Platform::Threading::CancellationTokenSource> loadingExpiry_;
  std::shared_ptr<void> overlay_;
  bool attached_ = false;

  std::shared_ptr<Platform::UI::FrameworkElement> root_;
  std::shared_ptr<Platform::UI::Button> close_, share_;
  std::shared_ptr<Platform::UI::HyperlinkButton> userLink_;
  std::shared_ptr<Platform::UI::Slider> imageQuality_;
  std::shared_ptr<Platform::UI::TextBlock> imageSize_;
  std::shared_ptr<Platform::UI::RadioButton> png_, jpg_, photo_, sticker_;
  std::shared_ptr<Platform::UI::ToggleSwitch> publicInfo_;
  std::shared_ptr<Platform::UI::FrameworkElement> freeToEditGrid_;
  std::shared_ptr<Platform::UI::CheckBox> freeToEdit_;
  std::shared_ptr<Platform::UI::Image> imagePreview_;
  Platform::Runtime::EventToken closeToken_{}, shareToken_{}, linkToken_{}, qualityToken_{}, pngToken_{}, jpgToken_{},
      photoToken_{}, stickerToken_{}, publicToken_{};
};

}  // namespace LumivaPro::Views
