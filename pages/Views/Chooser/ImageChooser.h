#pragma once

#include <memory>

#include "pages/Views/Chooser/ChooserItemView.h"
#include "pages/Views/Chooser/ViewHooks.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/lists/ListViewBase.h"
#include "start/chooser/ImageChooserViewModel.h"

namespace LumivaPro::Views {

// The chooser panel: the menu of photo sources, the shown source's page, and the Next, upload and
// close buttons. It sizes the page's grid cells from its width.
class ImageChooser : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Lumiva::ViewModels::ImageChooserViewModel;

  static std::shared_ptr<ImageChooser> Create();

  std::shared_ptr<ViewModel_t> ImageChooserViewModel() const;
  void ImageChooserViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ImageChooserViewModelProperty();

  // Recomputes the cell size from the last widths: (content width − 8 − 8 × columns) ÷ columns,
  // the columns those of the chooser's width. A size that is not above 0 changes nothing.
  void ForceSizeChangedCall();
  // What the upload button does: shows the upload page, lets the user pick, and goes back to the
  // first source when nothing was ever picked.
  Platform::Threading::Task<void> UploadFromComputer();

  const std::shared_ptr<Platform::UI::ListView>& MenuPanel() const noexcept { return menuPanel_; }
  const std::shared_ptr<ChooserItemView>& ChooserControl() const noexcept { return chooserControl_; }
  const std::shared_ptr<Platform::UI::Button>& NextBtn() const noexcept { return nextBtn_; }
  const std::shared_ptr<Platform::UI::Button>& UploadBtn() const noexcept { return uploadBtn_; }
  const std::shared_ptr<Platform::UI::Button>& CloseBtn() const noexcept { return closeBtn_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void HookHandlers();
  void ShowSelectedEntry();
  void OnSizeChanged(double width);

  std::shared_ptr<Platform::UI::ListView> menuPanel_;
  std::shared_ptr<ChooserItemView> chooserControl_;
  std::shared_ptr<Platform::UI::Button> nextBtn_;
  std::shared_ptr<Platform::UI::Button> uploadBtn_;
  std::shared_ptr<Platform::UI::Button> closeBtn_;
  std::shared_ptr<ViewModel_t> hookedModel_;
  bool loaded_ = false;
  double chooserWidth_ = 0;
  double contentWidth_ = 0;
  ViewHooks hooks_;
};

}  // namespace LumivaPro::Views
