#pragma once

#include <memory>
#include <optional>
#include <string>

#include "catalogues/explorers/TemplateExplorerViewModel.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"
#include "shell/controls/CustomIncrementalListView.h"
#include "shell/controls/SearchTextBox.h"

namespace LumivaPro::Views::ElementExplorers {

// The templates, in the editor's template explorer and in the start screen's browser: searched,
// paged at the end of the list, and opened by a click. The list is loaded again at each showing.
class TemplateExplorerView
    : public ExplorerListView<TemplateExplorerView, Lumiva::ViewModels::ItemsExplorers::TemplateExplorerViewModel> {
 public:
  // Up to this width the panel is narrow and shows two templates a row.
  static constexpr double NarrowWidth = 296;

  static std::shared_ptr<TemplateExplorerView> Create();

  const std::shared_ptr<Lumiva::UserControls::SearchTextBox>& SearchTemplate() const noexcept { return searchTemplate_; }
  const std::shared_ptr<LumivaPro::UserControls::StraggeredView::CustomIncrementalListView>& IncrementalList() const noexcept {
    return incrementalList_;
  }
  // The text of the last search that ran to its end; none before the first.
  const std::optional<std::string>& SearchedText() const noexcept { return _text; }

 protected:
  void Attach() override;
  void Detach() override;
  void Fill() override;
  Platform::Threading::Task<void> LoadExplorer(std::shared_ptr<Explorer_t> explorer) override;

 private:
  void TemplateView_SizeChanged(double width);
  Platform::Threading::Task<void> OpenTemplate(std::shared_ptr<ViewModel_t> vm, ViewModel_t::TemplatePtr item);
  Platform::Threading::Task<void> TemplateSearchBox_SearchRequested(std::shared_ptr<ViewModel_t> vm);

  std::shared_ptr<Lumiva::UserControls::SearchTextBox> searchTemplate_;
  std::shared_ptr<LumivaPro::UserControls::StraggeredView::CustomIncrementalListView> incrementalList_;
  // The last search text acted on; none before the first.
  std::optional<std::string> _text;
  Platform::Runtime::EventToken sizeChanged_{}, searchRequested_{}, moreItems_{};
};

}  // namespace LumivaPro::Views::ElementExplorers
