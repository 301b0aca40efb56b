#pragma once

#include <memory>

#include "catalogues/explorers/TextExplorerViewModel.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"
#include "platform/ui/layout/Grid.h"

namespace LumivaPro::Views::ElementExplorers {

// The text styles, text templates and the user's own fonts, with the tile that imports fonts and
// the font packages of the shop below them. Its main list is that of the templates.
class TextExplorerView
    : public ExplorerListView<TextExplorerView, Lumiva::ViewModels::ItemsExplorers::TextExplorerViewModel> {
 public:
  static std::shared_ptr<TextExplorerView> Create();

  const std::shared_ptr<Platform::UI::ListView>& TextListView() const noexcept { return parentListView_; }
  const std::shared_ptr<Platform::UI::ListView>& TextHeadLists() const noexcept { return textHeadLists_; }
  const std::shared_ptr<Platform::UI::ListView>& MyFontsList() const noexcept { return myFontsList_; }
  const std::shared_ptr<Platform::UI::Grid>& UploadBorder() const noexcept { return uploadBorder_; }

 protected:
  void Attach() override;
  void Detach() override;
  void Fill() override;

 private:
  void TextListView_ItemClick(const Platform::Runtime::Value& clicked);
  void TextHeadLists_ItemClick(const Platform::Runtime::Value& clicked);
  void MyFontsList_ItemClick(const Platform::Runtime::Value& clicked);
  void UploadBorder_Tapped();

  std::shared_ptr<Platform::UI::ListView> textHeadLists_;
  std::shared_ptr<Platform::UI::ListView> myFontsList_;
  std::shared_ptr<Platform::UI::Grid> uploadBorder_;
  Platform::Runtime::EventToken uploadTapped_{};
};

}  // namespace LumivaPro::Views::ElementExplorers
