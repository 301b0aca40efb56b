#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pages/Views/Chooser/ViewHooks.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/text/TextBlock.h"
#include "platform/ui/text/TextBox.h"
#include "start/chooser/ImageURLViewModel.h"

namespace LumivaPro::Views {

// The web-address page: a box for the address, whether it is usable, and the addresses listed.
class ImageURLView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Lumiva::ViewModels::ImageURLViewModel;

  static constexpr const char* CorrectText = "Link is correct";
  static constexpr const char* IncorrectText = "Link is incorrect";

  static std::shared_ptr<ImageURLView> Create();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  // Checks `text` and shows the outcome, unless a newer check started meanwhile.
  Platform::Threading::Task<void> CheckAddress(std::string text);
  // The check the last text change started; complete when there is none.
  const Platform::Threading::Task<void>& LastCheck() const noexcept { return lastCheck_; }

  const std::shared_ptr<Platform::UI::ListView>& PhotosListView() const noexcept { return photosListView_; }
  const std::shared_ptr<Platform::UI::TextBox>& UrlBox() const noexcept { return urlBox_; }
  const std::shared_ptr<Platform::UI::TextBlock>& CorrectTextBlock() const noexcept { return correctTextBlock_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void OnSizeChanged(double width);

  std::shared_ptr<Platform::UI::ListView> photosListView_;
  std::shared_ptr<Platform::UI::TextBox> urlBox_;
  std::shared_ptr<Platform::UI::TextBlock> correctTextBlock_;
  std::uint64_t checks_ = 0;
  Platform::Threading::Task<void> lastCheck_ = Platform::Threading::Task<>::CompletedTask();
  ViewHooks hooks_;
};

}  // namespace LumivaPro::Views
